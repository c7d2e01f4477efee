// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/program.h"
#include "screen/fields.h"
#include "screen/main_screen.h"
#include "screen/status_area.h"
#include "support/screen_text.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

// Draws the main screen on a test console and compares it with the rows, colours, footer and work
// window it should have. The fixture draws the screen anew for each test, so no test sees what
// another left. The expected rows are put together as text by small helpers that count screen
// cells and not bytes, since the frame pieces take several bytes each. A second fixture draws the
// same screen at 100 by 30 to tell apart what grows with the console and what stays.
std::string repeat(const char* glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

// A frame row of the given width: its two ends and the edge between them.
std::string edge(const char* left, const char* middle, const char* right, int width = 80) {
  return left + repeat(middle, width - 2) + right;
}

// Cells a UTF-8 text takes on the screen: one per character.
std::size_t cells(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a character and are not counted, so the title's «« is 2
  // cells although it has 4 bytes.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// An inner row of a frame: its side, the text from column 2, blanks, its side.
std::string side(const char* glyph, const std::string& text, int width = 80) {
  // The text may take at most width - 2 cells: the subtraction is unsigned and would wrap to a
  // huge count.
  return glyph + text + std::string(static_cast<std::size_t>(width - 2) - cells(text), ' ') + glyph;
}

std::string padColours(const std::string& colours, int width = 80) {
  return colours + std::string(static_cast<std::size_t>(width) - colours.size(), '.');
}

std::string messageRow(int n) {
  // Makes a single digit, so n has to be from 0 to 9.
  const std::string digit(1, static_cast<char>('0' + n));
  return std::string(" ")
      .append(digit)
      .append(". Message line ")
      .append(digit)
      .append(":    [" + std::string(34, ' ') + "]");
}

struct MainScreenTest : ::testing::Test {
  explicit MainScreenTest(ScreenSize size = {80, 25}) : program(size) {
    // Colours the finished screen does not have, so a part drawn without setting its own would
    // show in the colour tests.
    program.console.setForeground(13);
    program.console.setBackground(1);
    checkScreenSize(program.console);
    drawMainScreen(program.console, program.console.columns());
  }
  TestProgram program;
  // Refers into program, which therefore has to be declared before it.
  Console& console = program.console;
};

TEST_F(MainScreenTest, ShowsEveryRowOfTheFinishedScreen) {
  const std::vector<std::string> expected{
      edge("╔", "═", "╗"),
      side("║", std::string(11, ' ') + "««  Vellotagger 1.31  »»"),
      edge("╚", "═", "╝"),
      edge("┌", "─", "┐"),
      side("│", ""),
      side("│", messageRow(1)),
      side("│", messageRow(2)),
      side("│", messageRow(3)),
      side("│", messageRow(4)),
      side("│", messageRow(5)),
      side("│", " 6. Number of columns: [1]"),
      side("│", " 7. Starting column:   [1]"),
      side("│", " 8. Amount to print:   [1    ]"),
      side("│", " 9. Assign printer to: [LPT1]"),
      side("│", ""),
      side("│", " T. Test printer and align labels.   L. Load messages."),
      side("│", " P. Print labels                     S. Save messages."),
      side("│", " Q. Quit and exit to DOS"),
      side("│", ""),
      edge("└", "─", "┘"),
      edge("╔", "═", "╗"),
      side("║", "Status: "),
      side("║", ""),
      edge("╚", "═", "╝"),
  };
  for (int y = 1; y <= 24; ++y)
    EXPECT_EQ(readableRow(console, y), expected[static_cast<std::size_t>(y - 1)]) << "row " << y;
}

// '.' light grey (the frames and the cleared screen), 'y' yellow, 'c' light cyan, 'g' green.
TEST_F(MainScreenTest, ColoursEveryRegion) {
  // Column 1 is the frame, 3 to 5 the key with its dot and blank, 6 to 25 the label up to its
  // opening bracket. The value then starts at column 26, in green.
  const std::string keyAndLabel = std::string("..yyy") + std::string(20, 'c');
  const std::string messageColours = std::string("..yyy") + std::string(55, 'c');
  // The second key of a menu row starts at column 39, after 5 + 33 cells.
  const std::string menuColours =
      std::string("..yyy") + std::string(33, 'c') + "yyy" + std::string(14, 'c');
  const std::vector<std::string> expected{
      "",
      std::string(".") + std::string(35, 'y'),
      "",
      "",
      "",
      messageColours,
      messageColours,
      messageColours,
      messageColours,
      messageColours,
      keyAndLabel + "gc",
      keyAndLabel + "gc",
      keyAndLabel + "g....c",
      keyAndLabel + "ggggc",
      "",
      menuColours,
      menuColours,
      keyAndLabel,
      "",
      "",
      "",
      std::string(".") + std::string(8, 'y'),
      "",
      "",
  };
  for (int y = 1; y <= 24; ++y)
    EXPECT_EQ(colourRow(console, y), padColours(expected[static_cast<std::size_t>(y - 1)]))
        << "row " << y;
  for (int y = 1; y <= 25; ++y)
    for (int x = 1; x <= 80; ++x) EXPECT_EQ(console.cellAt(x, y).background, 0) << x << "," << y;
}

TEST_F(MainScreenTest, FooterIsOneYellowLineEndingBeforeTheLastColumn) {
  const std::string footer = console.rowText(25);
  const std::size_t end = footer.find_last_not_of(' ') + 1;
  // A blank row gives an end of 0 here, as npos + 1 wraps round, and stops the test before the
  // colours are compared.
  ASSERT_GT(end, 1u);
  EXPECT_LT(end, 80u);
  EXPECT_EQ(colourRow(console, 25), padColours(std::string(end, 'y')));
}

TEST_F(MainScreenTest, NeverWritesTheBottomRightCell) {
  // Still as the clearing left it. Text written to the last cell of the last row would move the
  // cursor on and scroll the screen up a row.
  EXPECT_EQ(console.cellAt(80, 25), (Cell{' ', 7, 0}));
  EXPECT_EQ(readableRow(console, 1), edge("╔", "═", "╗"));  // nothing scrolled away
}

TEST_F(MainScreenTest, LeavesTheWorkWindowInLightCyanOnBlackWithTheCursorHidden) {
  EXPECT_FALSE(console.cursorVisible());
  // The window covers columns 6 to 78 and rows 6 to 24, so it starts right after the keys, where
  // the labels begin.
  EXPECT_EQ(console.windowLeft(), 6);
  EXPECT_EQ(console.windowTop(), 6);
  EXPECT_EQ(console.windowWidth(), 73);
  EXPECT_EQ(console.windowHeight(), 19);
  EXPECT_EQ(console.foreground(), 11);
  EXPECT_EQ(console.background(), 0);
}

struct WideMainScreenTest : MainScreenTest {
  WideMainScreenTest() : MainScreenTest({100, 30}) {}
};

TEST_F(WideMainScreenTest, FramesSpanTheScreenWhileTheWorkWindowEndsAtColumn78) {
  EXPECT_EQ(readableRow(console, 1), edge("╔", "═", "╗", 100));
  EXPECT_EQ(readableRow(console, 4), edge("┌", "─", "┐", 100));
  EXPECT_EQ(readableRow(console, 6), side("│", messageRow(1), 100));
  EXPECT_EQ(readableRow(console, 22), side("║", "Status: ", 100));
  EXPECT_EQ(readableRow(console, 24), edge("╚", "═", "╝", 100));
  for (int y = 26; y <= 30; ++y) EXPECT_EQ(console.rowText(y), std::string(100, ' ')) << y;

  EXPECT_EQ(console.windowLeft(), 6);
  EXPECT_EQ(console.windowWidth(), 73);
  // Ten cells come before the message, so its 68 end at column 78, as on the narrow screen. The 21
  // blanks and the frame make up the 100.
  showStatus(console, std::string(68, 'm'));
  EXPECT_EQ(readableRow(console, 22),
            "║Status:  " + std::string(68, 'm') + std::string(21, ' ') + "║");
}

}  // namespace
}  // namespace vt::test
