// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/main_screen_places.h"
#include "e2e/tmux_session.h"
#include "support/file_contents.h"

namespace vt::e2e {
namespace {

// Waits until the operation is over: its prompt has left the message row.
testing::AssertionResult waitForPromptToGo(const TmuxSession& session) {
  // This also holds before the prompt has appeared, so callers first wait for the prompt itself.
  return session.waitUntil([&] { return !contains(session.row(MessageRow), "Enter pathname"); },
                           "the pathname prompt to leave the message row");
}

TEST(MessageFiles, AMissingFileNamedAtStartIsReportedOverTheMainScreen) {
  TmuxSession session(80, 25);
  session.startProgram("missing.txt", "Error code 2");
  EXPECT_TRUE(session.waitForRow(MessageRow, "*** I/O error encountered. Error code 2. ***"));
  EXPECT_TRUE(session.waitForRow(DetailRow, "*** No such filename in directory. ***"));
  // Rows count from 1 but the cell grid from 0, hence the - 1.
  EXPECT_EQ(session.cells()[MessageRow - 1][10].foreground, 13) << "light magenta";
  EXPECT_TRUE(session.waitForOutput("\a")) << "the bell sounds";
  // The failed load leaves all five message lines empty.
  for (int n = 1; n <= 5; ++n)
    EXPECT_TRUE(contains(session.row(FirstLineRow + n - 1), field(n, "")))
        << session.row(FirstLineRow + n - 1);
  session.sendLiteral("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(MessageFiles, AFileNamedAtStartIsLoadedWithoutThePrompt) {
  TmuxSession session(80, 25);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program starts.
  std::ofstream(session.directory() + "/start.txt", std::ios::binary)
      << "From the file\r\nsecond line\r\n";
  // The screen first goes out when the program waits for a key, after the load: once it
  // stands whole, the load is over.
  session.startProgram("start.txt", "[From the file");
  EXPECT_TRUE(session.waitForRow(FirstLineRow + 1, "Message line 2:    [second line "));
  EXPECT_FALSE(contains(session.row(MessageRow), "Enter pathname"));
  EXPECT_FALSE(contains(session.row(DetailRow), "Loading"));
  session.sendLiteral("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

// The rest of a long line is skipped however long it is, and the lines after it are read.
TEST(MessageFiles, ALineOfSeventyThousandCharactersHidesNoLaterLine) {
  TmuxSession session(80, 25);
  std::ofstream(session.directory() + "/long.txt", std::ios::binary)
      << std::string(70000, 'a') << "\r\ntwo\r\nthree\r\n";
  session.startProgram("long.txt", "[aaaa");
  EXPECT_TRUE(session.waitForRow(FirstLineRow, field(1, std::string(34, 'a'))));
  EXPECT_TRUE(contains(session.row(FirstLineRow + 1), field(2, "two")));
  EXPECT_TRUE(contains(session.row(FirstLineRow + 2), field(3, "three")));
  EXPECT_FALSE(contains(session.row(MessageRow), "Error code")) << session.row(MessageRow);
  quit(session);
}

// As a Linux editor writes it: LF line ends, UTF-8; shown in code page 437, and what that
// lacks as "?" with a word about it.
TEST(MessageFiles, AnLfOnlyUtf8FileLoadsLineByLineWithTheCharactersItHas) {
  TmuxSession session(80, 25);
  std::ofstream(session.directory() + "/editor.txt", std::ios::binary)
      << "M\u00FCller GmbH\nStra\u00DFe 5\n\u0141\u00F3d\u017A\n";
  // The field as it shows, padded by characters, not bytes.
  const auto shown = [](int number, const std::string& text, std::size_t characters) {
    return "Message line " + std::to_string(number) + ":    [" + text +
           std::string(34 - characters, ' ') + "]";
  };
  session.startProgram("editor.txt", "[M\u00FCller");
  EXPECT_TRUE(session.waitForRow(FirstLineRow, shown(1, "M\u00FCller GmbH", 11)));
  EXPECT_TRUE(contains(session.row(FirstLineRow + 1), shown(2, "Stra\u00DFe 5", 8)))
      << session.row(FirstLineRow + 1);
  EXPECT_TRUE(contains(session.row(FirstLineRow + 2), shown(3, "?\u00F3d?", 4)))
      << session.row(FirstLineRow + 2);
  EXPECT_TRUE(contains(session.row(FirstLineRow + 3), field(4, ""))) << "no line feed is kept";
  EXPECT_TRUE(
      session.waitForRow(DetailRow, "2 characters that code page 437 lacks loaded as \"?\""));
  EXPECT_FALSE(contains(session.row(MessageRow), "Error code")) << session.row(MessageRow);
  quit(session);
}

TEST(MessageFiles, SaveAndLoadThroughTheKeys) {
  TmuxSession session(80, 25);
  session.startProgram();
  session.sendLiteral("1");
  session.sendLiteral("Hello");
  session.sendKeys("Enter");
  session.sendLiteral("s");
  ASSERT_TRUE(session.waitFor("Enter pathname: ["));
  session.sendLiteral("labels.txt");
  session.sendKeys("Enter");
  ASSERT_TRUE(waitForPromptToGo(session)) << "both rows are cleared after the save";
  // Hiding the cursor the prompt showed ends the write that clears the rows.
  ASSERT_TRUE(session.waitForCursorVisible(false));
  // Five lines are saved, empty ones too: "Hello" and four bare line ends.
  EXPECT_EQ(test::contents(session.directory() + "/labels.txt"), "Hello\r\n\r\n\r\n\r\n\r\n");
  EXPECT_FALSE(contains(session.row(DetailRow), "Saving"));

  // The X goes in front of the text, so the screen differs from the file and "[Hello " can come
  // back only through the load.
  session.sendLiteral("1");
  session.sendLiteral("X");
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitFor("[XHello"));
  session.sendLiteral("l");
  // The prompt offers the pathname of the save again, so Enter alone accepts it.
  ASSERT_TRUE(session.waitFor("Enter pathname: [ labels.txt"));
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitFor("[Hello "));
  ASSERT_TRUE(waitForPromptToGo(session));
  ASSERT_TRUE(session.waitForCursorVisible(false));
  EXPECT_FALSE(contains(session.row(DetailRow), "Loading"));
  session.sendLiteral("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(MessageFiles, SavingIntoAMissingDirectoryReportsCode3) {
  TmuxSession session(80, 25);
  session.startProgram();
  session.sendLiteral("s");
  ASSERT_TRUE(session.waitFor("Enter pathname: ["));
  // Here the directory is missing, which gives code 3; a missing file in an existing directory
  // gives code 2.
  session.sendLiteral("nowhere/labels.txt");
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitForRow(MessageRow, "Error code 3. ***"));
  EXPECT_TRUE(session.waitForRow(DetailRow, "*** No such directory path. ***"));
  session.sendLiteral("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

}  // namespace
}  // namespace vt::e2e
