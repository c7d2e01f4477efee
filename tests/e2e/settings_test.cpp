// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "e2e/main_screen_places.h"
#include "e2e/tmux_session.h"

namespace vt::e2e {
namespace {

// Types into the entry fields of the full screen and checks that a wrong value is refused with a
// message, the field blanked and asked again, and that a good value ends the entry and clears the
// message. The fixture starts the program before each test and quits it afterwards, even when an
// ASSERT has ended the test early. Between steps the tests wait for a row or the cursor, since the
// screen changes some time after the keys are sent.
constexpr int PcLightGreen = 10;
constexpr int PcLightCyan = 11;

struct SettingsEntry : ::testing::Test {
  SettingsEntry() { session.startProgram(); }
  ~SettingsEntry() override {
    session.sendLiteral("q");
    session.waitForExit();
  }
  void enter(const std::string& text) {
    session.sendLiteral(text);
    // Enter is sent as a key name; as literal text it would type five letters.
    session.sendKeys("Enter");
  }
  TmuxSession session{80, 25};
};

TEST_F(SettingsEntry, ColumnCountIsAskedAgainUntilItFits) {
  session.sendLiteral("6");
  ASSERT_TRUE(session.waitForRow(ColumnsRow, "Number of columns: [ ]"));
  // Columns and rows count from 1 here: the field is at column 26, which is index 25 in the cells
  // read below.
  EXPECT_TRUE(session.waitForCursor(26, ColumnsRow, true)) << "typing starts in the field";

  enter("12");
  ASSERT_TRUE(session.waitForRow(MessageRow, "Status:  The MAXIMUM column allowed is 9."));
  // Typing "12" left the cursor behind the digits; it goes back once the field is blanked.
  EXPECT_TRUE(session.waitForCursor(26, ColumnsRow, true));
  EXPECT_TRUE(contains(session.row(ColumnsRow), "Number of columns: [ ]"))
      << session.row(ColumnsRow);

  enter("3");
  // The "3" shows while it is typed; the hidden cursor says the entry is over.
  ASSERT_TRUE(session.waitForCursorVisible(false));
  EXPECT_TRUE(contains(session.row(ColumnsRow), "Number of columns: [3]"))
      << session.row(ColumnsRow);
  EXPECT_FALSE(contains(session.row(MessageRow), "MAXIMUM")) << session.row(MessageRow);
  auto cells = session.cells();
  ASSERT_GT(cells.size(), static_cast<size_t>(ColumnsRow));
  const auto& row = cells[ColumnsRow - 1];
  // Index 26, the closing bracket, is the furthest one read.
  ASSERT_GT(row.size(), 26u);
  EXPECT_EQ(row[25].glyph, "3");
  EXPECT_EQ(row[25].foreground, PcLightGreen);
  EXPECT_EQ(row[26].glyph, "]");
  EXPECT_EQ(row[26].foreground, PcLightCyan);
}

TEST_F(SettingsEntry, PrinterNameIsCheckedAndUpperCased) {
  session.sendLiteral("9");
  ASSERT_TRUE(session.waitForRow(PrinterRow, "Assign printer to: [    ]"));

  enter("lpt9");
  ASSERT_TRUE(session.waitForRow(DetailRow, "You must input either LPT1, LPT2, or LPT3."));
  EXPECT_TRUE(session.waitForRow(MessageRow, "Your input is out of RANGE."));
  EXPECT_TRUE(session.waitForRow(PrinterRow, "Assign printer to: [    ]"));

  // Taking this name without pressing 9 again shows that the entry stayed open after the refusal.
  enter("lpt2");
  // Typed, the name shows as "lpt2"; upper-cased only once it is taken.
  ASSERT_TRUE(session.waitForRow(PrinterRow, "Assign printer to: [LPT2]"));
  // The rows below are read once, without waiting, so the entry must be over first.
  ASSERT_TRUE(session.waitForCursorVisible(false));
  EXPECT_FALSE(contains(session.row(MessageRow), "RANGE")) << session.row(MessageRow);
  EXPECT_FALSE(contains(session.row(DetailRow), "LPT1, LPT2")) << session.row(DetailRow);
}

}  // namespace
}  // namespace vt::e2e
