// SPDX-License-Identifier: MIT
// What a settings entry echoes stays on its own row, however long the typed line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/main_screen_places.h"
#include "e2e/tmux_session.h"

namespace vt::e2e {
namespace {

// Types an entry far longer than its field into a settings prompt and compares the screen with a
// snapshot taken before the first key, so echo left on other rows shows up as a difference.
TEST(LongEntry, LeavesNoTraceOnOtherRows) {
  TmuxSession session(80, 25);
  session.startProgram();
  const std::vector<std::string> before = session.screen();
  session.sendLiteral("9");
  ASSERT_TRUE(session.waitForCursor(FieldColumn, PrinterRow));
  session.sendLiteral("lpt1" + std::string(60, 'z'));
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitForCursorVisible(false));
  ASSERT_TRUE(session.waitForRow(PrinterRow, "9. Assign printer to: [LPT1]"));
  // This single read has no retry, so the waits above must come first; it matches only if the
  // printer was LPT1 beforehand too.
  EXPECT_EQ(session.screen(), before);
  session.sendLiteral("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(LongEntry, AskedAgainLeavesTheLabelsOfTheOtherRows) {
  TmuxSession session(80, 25);
  session.startProgram();
  const std::vector<std::string> before = session.screen();
  session.sendLiteral("6");
  ASSERT_TRUE(session.waitForCursor(FieldColumn, ColumnsRow));
  session.sendLiteral("1" + std::string(70, 'z'));
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitForRow(MessageRow, "The MAXIMUM column allowed is 9."));
  ASSERT_TRUE(session.waitForCursor(FieldColumn, ColumnsRow));
  // Rows count from 1 but the snapshot from 0, hence row - 1; the message row is left out because
  // it now holds the error.
  for (int row = ColumnsRow + 1; row < MessageRow; ++row)
    EXPECT_EQ(session.row(row), before[static_cast<std::size_t>(row - 1)]) << "row " << row;
  // The refused entry is still open, so the new value needs no second 6.
  session.sendLiteral("2");
  session.sendKeys("Enter");
  EXPECT_TRUE(session.waitForRow(ColumnsRow, "6. Number of columns: [2]"));
  session.sendLiteral("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

}  // namespace
}  // namespace vt::e2e
