// SPDX-License-Identifier: MIT
#include "platform/terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_device.h"

namespace vt::test {
namespace {

// Controls that read in a test: colours as F<n> and B<n>, the clear as CLR.
TerminalControls readableControls() {
  TerminalControls c;
  // A terminfo parameter string: %i adds one to both numbers, so the painter hands over row and
  // column counted from 0, and 2 and 8 come out as row 3, column 9.
  c.moveTo = "\033[%i%p1%d;%p2%dH";
  c.moveRight = "\033[%p1%dC";
  c.stepBack = "BS";
  c.plain = "PLAIN";
  c.bold = "BOLD";
  c.lineSetOn = "ON";
  c.lineSetOff = "OFF";
  c.hideCursor = "HIDE";
  c.showCursor = "SHOW";
  c.underlineCursor = "UNDERLINE";
  c.clearScreen = "CLR";
  for (int colour = 0; colour < 16; ++colour)
    c.foreground[static_cast<std::size_t>(colour)] = "F" + std::to_string(colour);
  for (int colour = 0; colour < 8; ++colour)
    c.background[static_cast<std::size_t>(colour)] = "B" + std::to_string(colour);
  c.colourMode = ColourMode::Sixteen;
  c.erasesInBackground = true;
  return c;
}

struct ScreenPainterTest : ::testing::Test {
  // With the cursor hidden, a first paint ends in HIDE and needs no move to the cursor's place.
  ScreenPainterTest() { console.setCursorVisible(false); }

  std::string paint() {
    std::string out;
    // The painter remembers what it sent before, so the result holds just the changes since the
    // last call, and the order of paints within a test matters.
    painter.paint(console, out);
    return out;
  }
  // The first paint of the grid by a painter of other controls.
  std::string firstPaint(const TerminalControls& controls, ScreenSize terminal) const {
    ScreenPainter other(controls);
    other.restart(terminal);
    std::string out;
    other.paint(console, out);
    return out;
  }
  void write(int x, int y, std::string_view text, int foreground = 7, int background = 0) {
    console.moveCursor(x, y);
    console.setForeground(foreground);
    console.setBackground(background);
    console.writeText(text);
  }

  // Members are built in the order they are declared, and the console's constructor needs the
  // device.
  ScriptedDevice device{{10, 3}};
  Console console{{10, 3}, device};
  ScreenPainter painter{readableControls()};
};

TEST_F(ScreenPainterTest, AFreshScreenIsClearedInBlackAndOnlyWhatIsNotBlankIsSent) {
  painter.restart({10, 3});
  write(1, 1, "ab   c");
  write(9, 3, "z", 14);
  // The colours go out before CLR because the clear fills the screen with the current background.
  EXPECT_EQ(paint(), "F7B0CLRab   c\033[3;9HF14zHIDE");
  EXPECT_EQ(paint(), "") << "nothing changed";
}

TEST_F(ScreenPainterTest, OnlyCellsThatLookDifferentAreSentAgain) {
  painter.restart({10, 3});
  write(1, 1, "abcdef");
  paint();
  write(6, 1, "x");
  EXPECT_EQ(paint(), "BSx") << "one step back from behind the f";
  write(1, 1, "a");
  write(2, 2, "   ", 13);  // blanks in another foreground look the same
  EXPECT_EQ(paint(), "");
  write(2, 2, " ", 7, 1);
  EXPECT_EQ(paint(), "\033[2;2HB1 ") << "a blank in another background does not";
}

// The shortest way over a gap: blanks already there, a step right, or a move.
TEST_F(ScreenPainterTest, GapsAreCrossedTheShortestWay) {
  painter.restart({10, 3});
  write(1, 1, "a  b");
  write(1, 2, "c      d");
  write(1, 3, "e");
  write(5, 3, "f", 7, 1);
  // Two blanks are shorter than the four bytes of a step right, six are not. The three blanks
  // before the f go out in the old background, and B1 follows at the f itself.
  EXPECT_EQ(paint(), "F7B0CLRa  b\033[2;1Hc\033[6Cd\033[3;1He   B1fHIDE");
}

TEST_F(ScreenPainterTest, WhereAClearDoesNotFillInBlackEveryCellIsSent) {
  TerminalControls controls = readableControls();
  controls.erasesInBackground = false;
  write(1, 1, "ab");
  // After a full row the next one starts with a move of its own and does not count on the terminal
  // wrapping.
  EXPECT_EQ(firstPaint(controls, {10, 3}), "F7B0CLRab" + std::string(8, ' ') + "\033[2;1H" +
                                               std::string(10, ' ') + "\033[3;1H" +
                                               std::string(10, ' ') + "HIDE");
}

TEST_F(ScreenPainterTest, NothingIsSentOutsideTheTerminal) {
  painter.restart({4, 2});
  write(1, 1, "abcdef");
  write(1, 3, "g");
  EXPECT_EQ(paint(), "F7B0CLRabcdHIDE");
}

TEST_F(ScreenPainterTest, TheBottomRightCellIsLeftWhereWritingItScrolls) {
  TerminalControls controls = readableControls();
  controls.lastCellScrolls = true;
  // The z falls on column 10 of row 2, the last cell of this terminal, though the grid has a third
  // row.
  write(8, 2, "xyz");
  EXPECT_EQ(firstPaint(controls, {10, 2}), "F7B0CLR\033[2;8HxyHIDE");
}

TEST_F(ScreenPainterTest, ARestartClearsAndSendsTheGridAgain) {
  painter.restart({10, 3});
  write(3, 2, "q");
  paint();
  painter.restart({10, 3});
  EXPECT_EQ(paint(), "F7B0CLR\033[2;3HqHIDE");
}

TEST_F(ScreenPainterTest, TheCursorIsShownAsAnUnderlineOnceAndHiddenAgain) {
  painter.restart({10, 3});
  paint();
  console.moveCursor(4, 2);
  console.setCursorVisible(true);
  // The shape goes out with the first SHOW; the last paint below gives SHOW without it, and
  // without a move, since the cursor stayed where it was.
  EXPECT_EQ(paint(), "\033[2;4HSHOWUNDERLINE");
  console.setCursorVisible(false);
  EXPECT_EQ(paint(), "HIDE");
  console.setCursorVisible(true);
  EXPECT_EQ(paint(), "SHOW");
}

TEST_F(ScreenPainterTest, OutsideUtf8LinesComeFromTheLineDrawingSet) {
  TerminalControls controls = readableControls();
  controls.utf8 = false;
  controls.lineSet['l'] = 'L';
  controls.lineSet['q'] = 'Q';
  write(1, 1, "\xC9\xCD\xBB\xAE");  // a corner and a line it has, a corner it has not, a «
  // 0xC9 and 0xCD map to l and q and are sent between ON and OFF. 0xBB finds no entry in the set
  // and falls back to a plus sign, and the « becomes a plain <.
  EXPECT_EQ(firstPaint(controls, {10, 3}), "F7B0CLRONLQOFF+<HIDE");
}

}  // namespace
}  // namespace vt::test
