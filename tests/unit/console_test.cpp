// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_device.h"

namespace vt::test {
namespace {

// Exercises the console's 80x25 grid and its keyboard side against a scripted device. Output tests
// write text, then compare cells, rows and the cursor; input tests queue keys and read them back
// through readLine, readChar or readKey. Two sets of coordinates meet here, both starting at 1:
// setWindow, rowText and cellAt use screen positions, while moveCursor and the cursor's column and
// row count from the window's top left cell. Several tests begin with a small window surrounded by
// '#', so that output leaking out of the window overwrites a mark.
struct ConsoleTest : ::testing::Test {
  // Must be declared before console, whose constructor takes it: members are initialised in the
  // order of their declaration.
  ScriptedDevice device{{80, 25}};
  Console console{{80, 25}, device};

  // Screen columns x1 to x2 of screen row y.
  std::string text(int y, int x1, int x2) const {
    return console.rowText(y).substr(static_cast<std::size_t>(x1 - 1),
                                     static_cast<std::size_t>(x2 - x1 + 1));
  }
  // Rows 5 to 9 full of '#', then the window of screen columns 6-10, rows 6-8, holding
  // "abcde" / "fghij" / "klmn" with the cursor on its last cell.
  void smallWindowInsideMarks() {
    console.moveCursor(1, 5);
    // 400 marks fill five rows from row 5 and leave the cursor in row 10, far enough from the
    // bottom that nothing scrolls.
    console.writeText(std::string(5 * 80, '#'));
    console.setWindow(6, 6, 10, 8);
    console.clearWindow();
    // Fourteen characters for fifteen cells: the cursor stops at column 5 of row 3, and one more
    // character would scroll the window.
    console.writeText("abcdefghijklmn");
  }
  void expectCursor(int column, int row) const {
    EXPECT_EQ(console.cursorColumn(), column);
    EXPECT_EQ(console.cursorRow(), row);
  }
};

TEST_F(ConsoleTest, WrapsPastTheRightEdgeOfTheWindow) {
  console.setWindow(6, 6, 10, 8);
  // Five characters fill the first row; f and g go to the second, which leaves the cursor in
  // column 3.
  console.writeText("abcdefg");
  EXPECT_EQ(console.rowText(6).substr(5, 5), "abcde");
  EXPECT_EQ(console.rowText(7).substr(5, 5), "fg   ");
  expectCursor(3, 2);
}

TEST_F(ConsoleTest, WritingPastTheBottomRowScrollsOnlyTheWindow) {
  smallWindowInsideMarks();
  // Colours other than those of the text so far, to show that the row scrolled in takes the
  // current ones.
  console.setForeground(13);
  console.setBackground(1);
  console.writeText("o");  // the window's last cell: the cursor moves below the bottom row

  EXPECT_EQ(text(6, 6, 10), "fghij");
  EXPECT_EQ(text(7, 6, 10), "klmno");
  EXPECT_EQ(text(8, 6, 10), "     ");
  for (int x = 6; x <= 10; ++x) EXPECT_EQ(console.cellAt(x, 8), (Cell{' ', 13, 1})) << x;
  for (int y : {5, 9}) EXPECT_EQ(text(y, 1, 80), std::string(80, '#')) << y;
  for (int y = 6; y <= 8; ++y) EXPECT_EQ(text(y, 1, 5) + text(y, 11, 80), std::string(75, '#'));
  expectCursor(1, 3);
}

TEST_F(ConsoleTest, WritingTheBottomRightCellOfTheScreenScrollsIt) {
  console.writeText("top");
  console.moveCursor(1, 2);
  console.writeText("second");
  console.moveCursor(80, 25);
  // Filling the last cell sends the cursor below row 25, so the screen moves up by one: "top" is
  // lost, "second" reaches row 1 and z ends in row 24.
  console.writeText("z");
  EXPECT_EQ(text(1, 1, 6), "second");
  EXPECT_EQ(console.cellAt(80, 24).character, 'z');
  EXPECT_EQ(console.rowText(25), std::string(80, ' '));
  expectCursor(1, 25);
}

struct ControlCase {
  const char* name;
  int column, row;  // where the cursor stands in the 5x3 window
  char character;
  int expectedColumn, expectedRow;
  int bells;
  bool scrolls;
};

void PrintTo(const ControlCase& c, std::ostream* out) {
  *out << c.name;
}

class ControlCharacterTest : public ConsoleTest,
                             public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlCharacterTest, MovesTheCursorAndStoresNothing) {
  const ControlCase& c = GetParam();
  smallWindowInsideMarks();
  console.moveCursor(c.column, c.row);
  console.writeText(std::string(1, c.character));

  expectCursor(c.expectedColumn, c.expectedRow);
  EXPECT_EQ(device.bells, c.bells);
  const std::vector<std::string> rows = c.scrolls
                                            ? std::vector<std::string>{"fghij", "klmn ", "     "}
                                            : std::vector<std::string>{"abcde", "fghij", "klmn "};
  for (int y = 0; y < 3; ++y) EXPECT_EQ(text(6 + y, 6, 10), rows[static_cast<std::size_t>(y)]);
}

// After the name come the starting column and row, the character, then the expected column, row,
// bells and scrolling: backspace, 8, at column 3 of row 2 ends in column 2 without a bell.
INSTANTIATE_TEST_SUITE_P(
    Characters, ControlCharacterTest,
    ::testing::Values(ControlCase{"BellSounds", 3, 2, 7, 3, 2, 1, false},
                      ControlCase{"BackspaceMovesLeft", 3, 2, 8, 2, 2, 0, false},
                      ControlCase{"BackspaceStopsAtTheLeftEdge", 1, 2, 8, 1, 2, 0, false},
                      ControlCase{"LineFeedMovesDownInTheSameColumn", 3, 2, 10, 3, 3, 0, false},
                      ControlCase{"LineFeedScrollsAtTheBottom", 3, 3, 10, 3, 3, 0, true},
                      ControlCase{"CarriageReturnGoesToTheLeftEdge", 4, 2, 13, 1, 2, 0, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ConsoleTest, WriteGlyphsStoresControlCharactersAsTheyAre) {
  smallWindowInsideMarks();
  const std::string passedBefore = device.passedThrough;
  console.moveCursor(1, 1);
  // The length is given because the text ends in a zero byte, which a plain C string would lose.
  console.writeGlyphs(std::string("\a\b\n\r\x1b\0", 6));
  // Five glyphs fill the row; the '#' in screen column 11 lies outside the window and must
  // survive. The sixth glyph, the zero, wraps to the next row.
  EXPECT_EQ(text(6, 6, 11), std::string("\a\b\n\r\x1b#", 6));
  EXPECT_EQ(text(7, 6, 6), std::string(1, '\0'));
  EXPECT_EQ(device.bells, 0);
  expectCursor(2, 2);
  EXPECT_EQ(device.passedThrough, passedBefore);
}

TEST_F(ConsoleTest, ClearWindowBlanksTheWindowInTheCurrentColours) {
  smallWindowInsideMarks();
  console.setForeground(14);
  console.setBackground(1);
  // Away from the top left, so that the cursor's return to 1,1 is the work of clearWindow.
  console.moveCursor(3, 2);
  console.clearWindow();

  for (int y = 6; y <= 8; ++y)
    for (int x = 6; x <= 10; ++x) EXPECT_EQ(console.cellAt(x, y), (Cell{' ', 14, 1}));
  for (int y = 6; y <= 8; ++y) EXPECT_EQ(text(y, 1, 5) + text(y, 11, 80), std::string(75, '#'));
  EXPECT_EQ(text(5, 1, 80), std::string(80, '#'));
  EXPECT_EQ(text(9, 1, 80), std::string(80, '#'));
  expectCursor(1, 1);
}

TEST_F(ConsoleTest, ClearToLineEndBlanksFromTheCursorToTheWindowEdge) {
  smallWindowInsideMarks();
  console.setForeground(13);
  console.setBackground(1);
  // Column 3, row 2 of the window is screen column 8, row 7, so columns 8 to 10 are blanked and f
  // and g stay.
  console.moveCursor(3, 2);
  console.clearToLineEnd();

  EXPECT_EQ(text(7, 1, 80), "#####fg   " + std::string(70, '#'));
  for (int x = 8; x <= 10; ++x) EXPECT_EQ(console.cellAt(x, 7), (Cell{' ', 13, 1}));
  EXPECT_EQ(console.cellAt(7, 7), (Cell{'g', 7, 0}));
  EXPECT_EQ(text(6, 6, 10), "abcde");
  EXPECT_EQ(text(8, 6, 10), "klmn ");
  expectCursor(3, 2);
}

struct Rectangle {
  int x1, y1, x2, y2;
};

std::ostream& operator<<(std::ostream& out, const Rectangle& r) {
  return out << r.x1 << "," << r.y1 << "," << r.x2 << "," << r.y2;
}

// "10_6_to_6_8", a negative number as "minus3": for a test's name.
std::string rectangleName(const ::testing::TestParamInfo<Rectangle>& info) {
  const auto number = [](int n) {
    return n < 0 ? "minus" + std::to_string(-n) : std::to_string(n);
  };
  const Rectangle& r = info.param;
  return number(r.x1) + "_" + number(r.y1) + "_to_" + number(r.x2) + "_" + number(r.y2);
}

class RefusedWindowTest : public ConsoleTest, public ::testing::WithParamInterface<Rectangle> {};

TEST_P(RefusedWindowTest, KeepsTheWindowAndTheCursor) {
  console.setWindow(6, 6, 10, 8);
  // An accepted window would send the cursor to 1,1; a cursor still at 2,3 shows that the refused
  // call left it alone.
  console.moveCursor(2, 3);
  const Rectangle& r = GetParam();
  console.setWindow(r.x1, r.y1, r.x2, r.y2);
  EXPECT_EQ(console.windowLeft(), 6);
  EXPECT_EQ(console.windowTop(), 6);
  EXPECT_EQ(console.windowWidth(), 5);
  EXPECT_EQ(console.windowHeight(), 3);
  expectCursor(2, 3);
}

// One bad coordinate is enough for a refusal, and the rectangle is not clipped to fit: a right
// edge of 81 does not turn into 80.
INSTANTIATE_TEST_SUITE_P(Rectangles, RefusedWindowTest,
                         ::testing::Values(Rectangle{10, 6, 6, 8},   // x1 > x2
                                           Rectangle{6, 8, 10, 6},   // y1 > y2
                                           Rectangle{0, 1, 10, 8},   // a 0 coordinate
                                           Rectangle{1, 0, 10, 8},   //
                                           Rectangle{1, 1, 0, 8},    //
                                           Rectangle{1, 1, 10, 0},   //
                                           Rectangle{-3, 1, 10, 8},  //
                                           Rectangle{1, 1, 81, 25},  // beyond the screen
                                           Rectangle{1, 1, 80, 26},  //
                                           Rectangle{81, 26, 81, 26}),
                         rectangleName);

TEST_F(ConsoleTest, SetWindowPutsTheCursorAtItsTopLeftCell) {
  for (Rectangle r : {Rectangle{2, 3, 79, 25}, Rectangle{1, 1, 80, 25}, Rectangle{7, 7, 7, 7}}) {
    // Moves the cursor off 1,1 first, within the window of the round before, so that setWindow has
    // to bring it back.
    console.moveCursor(4, 1);
    console.setWindow(r.x1, r.y1, r.x2, r.y2);
    EXPECT_EQ(console.windowLeft(), r.x1) << r;
    EXPECT_EQ(console.windowTop(), r.y1) << r;
    EXPECT_EQ(console.windowWidth(), r.x2 - r.x1 + 1) << r;
    EXPECT_EQ(console.windowHeight(), r.y2 - r.y1 + 1) << r;
    expectCursor(1, 1);
    EXPECT_EQ(console.screenCursorX(), r.x1) << r;
    EXPECT_EQ(console.screenCursorY(), r.y1) << r;
  }
}

TEST_F(ConsoleTest, MoveCursorOutsideTheWindowIsIgnored) {
  console.setWindow(6, 6, 10, 8);
  // The window is 5 by 3, so column 6 and row 4 are the first positions past its edges.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {6, 1}, {1, 4}, {-1, 2}}) {
    console.moveCursor(2, 2);
    console.moveCursor(x, y);
    expectCursor(2, 2);
  }
  console.moveCursor(5, 3);
  expectCursor(5, 3);
}

struct ReadLineCase {
  const char* name;
  std::vector<KeyEvent> keys;
  // May exceed the 126 characters readLine collects, as in the case with 200.
  int max;
  std::string result;
  std::string echo;  // rows 5 and 6 of the screen, trailing blanks left off
  int cursorRow;     // after Enter
};

std::vector<KeyEvent> keys(std::string_view typed) {
  std::vector<KeyEvent> result;
  for (char c : typed) result.push_back(ch(static_cast<uint8_t>(c)));
  return result;
}

std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void PrintTo(const ReadLineCase& c, std::ostream* out) {
  *out << c.name;
}

class ReadLineTest : public ConsoleTest, public ::testing::WithParamInterface<ReadLineCase> {};

TEST_P(ReadLineTest, CollectsAndEchoesTheTypedLine) {
  const ReadLineCase& c = GetParam();
  for (KeyEvent key : c.keys) device.press(key);
  console.moveCursor(1, 5);

  EXPECT_EQ(console.readLine(c.max), c.result);

  // Two rows, because 126 characters take all 80 columns of row 5 and 46 of row 6.
  std::string echo = console.rowText(5) + console.rowText(6);
  // For blank rows find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is erased.
  echo.erase(echo.find_last_not_of(' ') + 1);
  EXPECT_EQ(echo, c.echo);
  expectCursor(1, c.cursorRow);
  EXPECT_FALSE(device.keysLeft());
}

// A line break inside a paste drops the rest of that paste but does not end the line: ab, cd, ef
// pasted and g typed give abg at Enter. The caller's maximum cuts the result, not the echo: with
// 3, abcdef is echoed and abc returned. Of 130 characters typed, the last 4 are neither kept nor
// echoed.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadLineTest,
    ::testing::Values(
        ReadLineCase{"Echoes", keys("abc\r"), 10, "abc", "abc", 6},
        ReadLineCase{"BackspaceRemovesTheLast", keys("abc\b\bd\r"), 10, "ad", "ad", 6},
        ReadLineCase{"BackspaceOnNothing", keys("\b\ba\r"), 10, "a", "a", 6},
        ReadLineCase{"EscRemovesAll", keys("abc\x1bxy\r"), 10, "xy", "xy", 6},
        ReadLineCase{"ControlCharactersIgnored", keys("a\x01\t\x03\nb\r"), 10, "ab", "ab", 6},
        ReadLineCase{"KeysWithoutACharacterIgnored",
                     keys("a") + std::vector{scan(75), scan(59), scan(72), scan(16)} + keys("b\r"),
                     10, "ab", "ab", 6},
        ReadLineCase{"CallerGetsTheFirstMax", keys("abcdef\r"), 3, "abc", "abcdef", 6},
        ReadLineCase{"CollectsAtMost126", keys(std::string(130, 'x') + "\r"), 200,
                     std::string(126, 'x'), std::string(126, 'x'), 7},
        ReadLineCase{"BackspaceAcrossTheRowEnd", keys(std::string(80, 'x') + "\b\r"), 100,
                     std::string(79, 'x'), std::string(79, 'x'), 6},
        ReadLineCase{"APasteGivesItsFirstLine", pasted("ab\ncd\nef") + keys("g\r"), 10, "abg",
                     "abg", 6},
        ReadLineCase{"EachPasteGivesItsFirstLine",
                     pasted("x\ny", 1) + pasted("z\nw", 2) + keys("\r"), 10, "xz", "xz", 6},
        ReadLineCase{"PastedControlsAreNoText", pasted("a\x1b\bb\t") + keys("\r"), 10, "ab", "ab",
                     6}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ConsoleTest, ReadCharGivesZeroThenTheScanCode) {
  device.press({scan(72), ch('a'), ch(3)});
  EXPECT_EQ(console.readChar(), 0);
  EXPECT_EQ(console.readChar(), 72);
  EXPECT_EQ(console.readChar(), 'a');
  EXPECT_EQ(console.readChar(), 3);
  // Four characters from three keys: the scan code after the zero needs no wait of its own.
  EXPECT_EQ(device.waits, 3);
}

TEST_F(ConsoleTest, FlushShowsTheGridWithoutReadingAKey) {
  device.type("k");
  console.writeText("drawn");
  console.flush();
  ASSERT_EQ(device.shown.size(), 1u);
  EXPECT_EQ(device.shown[0][0].substr(0, 5), "drawn");
  EXPECT_EQ(device.waits, 0);
  EXPECT_TRUE(device.keysLeft());
}

// A long command is stopped by an Esc typed as the first key since it began; every other key
// stays for later, in order.
TEST_F(ConsoleTest, EscapeTypedFirstTakesThatEscAndKeepsTheOtherKeysInOrder) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> before;  // kept by an earlier command, none of them an Esc first
    std::vector<KeyEvent> typed;
    bool escape;
    std::vector<KeyEvent> readAfter;
  } const cases[] = {
      {"nothing typed", {}, {}, false, {}},
      {"no Esc", {}, {ch('a'), scan(75)}, false, {ch('a'), scan(75)}},
      {"Esc after a key", {}, {ch('a'), ch(27), ch('b')}, false, {ch('a'), ch(27), ch('b')}},
      {"Esc first", {}, {ch(27), ch('x'), ch(27)}, true, {ch('x'), ch(27)}},
      {"a pasted Esc is text", {}, pasted("\x1b"), false, pasted("\x1b")},
      {"keys from before the command",
       {ch('p'), ch(27)},
       {ch(27), ch('x')},
       true,
       {ch('p'), ch(27), ch('x')}},
  };
  for (const Case& c : cases) {
    ScriptedDevice typing;
    Console longCommand({80, 25}, typing);
    typing.press(c.before);
    // Passing 0 treats every key so far as new; the call moves the earlier keys from the device
    // into the console's own store.
    EXPECT_FALSE(longCommand.escapeTypedFirst(0)) << c.name;
    // Marks where the command's own keys begin. In the last case p and Esc are kept, so 2 is
    // passed: the Esc typed next is the first new key and is taken, while the older one stays to
    // be read.
    const std::size_t kept = longCommand.keysKept();
    typing.press(c.typed);
    EXPECT_EQ(longCommand.escapeTypedFirst(kept), c.escape) << c.name;
    EXPECT_FALSE(typing.keysLeft()) << c.name << ": every typed key was taken";
    std::vector<KeyEvent> read;
    for (std::size_t i = 0; i < c.readAfter.size(); ++i) read.push_back(longCommand.readKey());
    EXPECT_EQ(read, c.readAfter) << c.name;
    EXPECT_THROW(longCommand.readKey(), KeysExhausted) << c.name << ": nothing more was kept";
  }
}

TEST_F(ConsoleTest, KeysKeptByALongCommandComeBeforeKeysTypedLater) {
  device.type("ab");
  // Takes a and b off the device into the console, which must hand them out before c.
  EXPECT_FALSE(console.escapeTypedFirst(0));
  device.type("c");
  EXPECT_EQ(console.readChar(), 'a');
  EXPECT_EQ(console.readChar(), 'b');
  EXPECT_EQ(console.readChar(), 'c');
}

TEST_F(ConsoleTest, TextPassesThroughOnlyBeforeTheFullScreen) {
  console.writeText("before");
  console.writeLine();
  console.enterFullScreen();
  console.writeText("after");
  console.writeLine();
  EXPECT_EQ(device.passedThrough, "before\r\n");
  EXPECT_TRUE(device.fullScreen);
  // Row 2, since the line written before full screen is in the grid as well.
  EXPECT_EQ(text(2, 1, 5), "after");
}

}  // namespace
}  // namespace vt::test
