// SPDX-License-Identifier: MIT
#include "input/line_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/scripted_device.h"

namespace vt::test {
namespace {

using Keys = std::vector<KeyEvent>;

// Lets a case be written as one sequence of typed text and named keys. The left side is taken by
// value, so the lists joined stay unchanged and named ones such as IgnoredKeys can be used again.
Keys operator+(Keys first, const Keys& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Keys typed(std::string_view text) {
  Keys keys;
  // The cast keeps a byte above 127 from becoming negative where char is signed.
  for (char c : text) keys.push_back(ch(static_cast<uint8_t>(c)));
  return keys;
}

// A control key arrives as the letter's place in the alphabet: E is the 5th letter and W the 23rd.
// The same holds for Backspace, Tab and Enter, which share their codes with Ctrl-H, Ctrl-I and
// Ctrl-M.
const KeyEvent CtrlE = ch(5);
const KeyEvent Backspace = ch(8);
const KeyEvent Tab = ch(9);
const KeyEvent Enter = ch(13);
const KeyEvent CtrlW = ch(23);
const KeyEvent Esc = ch(27);
const KeyEvent Space = ch(32);
// Keys that type no character are told apart by their scan code. scan(75) is therefore Left, while
// ch(75) would type a capital K.
const KeyEvent Home = scan(71);
const KeyEvent Left = scan(75);
const KeyEvent Right = scan(77);
const KeyEvent End = scan(79);
const KeyEvent Insert = scan(82);
const KeyEvent Delete = scan(83);
const KeyEvent CtrlLeft = scan(115);
const KeyEvent CtrlRight = scan(116);

// A scripted keyboard that lets a test look at the console before each key is read.
struct WatchingDevice : ScriptedDevice {
  // The hook runs before the key is taken, so it sees the console as the previous key left it, and
  // on the first call as the editor set it up.
  KeyEvent waitKey(const Console& console) override {
    // Calling an empty std::function throws, and most tests set no hook.
    if (onWait) onWait(console);
    return ScriptedDevice::waitKey(console);
  }
  std::function<void(const Console&)> onWait;
};

// The editor runs in a window as wide as the work window (73 columns), on row 1; rows 1 and 2
// are filled with dots in light grey on black first, so every cell the editor writes shows.
constexpr int WindowWidth = 73;
// Tests tell a written cell by its no longer being a dot, so no text, typed key or expected field
// may contain one.
constexpr char Untouched = '.';

struct LineEditorTest : ::testing::Test {
  // The dots go down before the colours change, so they keep the console's starting colours and
  // each cell written later differs in colour too. The window runs from column 6 to 78, which is
  // 73 columns, and twice that many dots fill its first two rows exactly.
  LineEditorTest() {
    console.setWindow(6, 6, 78, 24);
    console.writeText(std::string(2 * WindowWidth, Untouched));
    console.setForeground(10);
    console.setBackground(1);
  }

  void edit(std::string& text, int maxLength, int& cursorPos, bool allowBlanks, int column,
            const Keys& keys) {
    // All keys are queued before the editor starts, since it reads until a key ends the edit. The
    // list therefore has to contain an ending key, Enter or Esc.
    for (KeyEvent key : keys) device.press(key);
    // The field begins wherever the cursor stands, so this sets its first column.
    console.moveCursor(column, 1);
    editLine(console, text, maxLength, cursorPos, allowBlanks);
  }

  // Window row y from column 1, as many cells as the window is wide.
  std::string windowRow(int y) const { return console.rowText(y + 5).substr(5, WindowWidth); }
  // The window's first cell is column 6 of row 6 on the console, hence the 5 added both ways to
  // coordinates that count from 1.
  const Cell& windowCell(int x, int y) const { return console.cellAt(x + 5, y + 5); }

  // Must stay above the console: members are built in the order of declaration, and the console is
  // given this device.
  WatchingDevice device;
  Console console{{80, 25}, device};
};

struct EditCase {
  const char* name;
  std::string text;
  // Counts from 1, and one past the last character is a valid place: for "abc" it runs from 1 to
  // 4.
  int cursorPos;
  Keys keys;
  std::string expectedText;
  int expectedPos;
  std::string expectedField;  // the row from the field's column; cells not written stay dots
  // This and the two members below may be left out of a case at the end of its list. With 34
  // characters from column 21 the window's edge plays no part; cases that test the edge set the
  // column.
  int maxLength = 34;
  bool allowBlanks = true;
  int column = 21;
};

// GoogleTest finds this by its name and argument when it prints a parameter. Without it a failure
// would show the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* out) {
  *out << c.name;
}

// Keys the editor has to pass over with text and cursor unchanged. They include control codes,
// codes from 127 up, and scan codes other than those of the named keys above.
const Keys IgnoredKeys = {Tab,      ch(0),     ch(1),     ch(31),   ch(127),  ch(128),
                          ch(255),  scan(72),  scan(80),  scan(59), scan(30), scan(133),
                          scan(73), scan(117), scan(119), scan(15)};

// Blanks at the end of an expected field are cells the editor had to clear: deleting two of the
// six characters of "ab  cd" leaves "abcd" and two blanks. The cursor may stand after a full text,
// so with a limit of 5 the position can be 6. The room ends one cell before the window's edge to
// leave that place free: a field at column 70 holds 73 - 70 = 3 characters, and one at column 73
// holds none.
const EditCase EditCases[] = {
    {"CtrlWOnTheFirstOfTwoBlanksJoinsTheWords", "ab  cd", 3, {CtrlW, Enter}, "abcd", 3, "abcd  "},
    {"CtrlWOnAWordDeletesItAndTheBlanksAfter", "ab  cd", 1, {CtrlW, Enter}, "cd", 1, "cd    "},
    {"CtrlWInsideAWordDeletesItsRest", "abc def", 2, {CtrlW, Enter}, "adef", 2, "adef   "},
    {"CtrlWOnLeadingBlanksDeletesOnlyThem", "  ab", 1, {CtrlW, Enter}, "ab", 1, "ab  "},
    {"CtrlWAtTheEndDeletesNothing", "abc", 4, {CtrlW, Enter}, "abc", 4, "abc"},

    {"CtrlLeftFromTheEndToTheLastWord", "abc def", 8, {CtrlLeft, Enter}, "abc def", 5, "abc def"},
    {"CtrlLeftFromAWordToTheOneBefore", "abc def", 5, {CtrlLeft, Enter}, "abc def", 1, "abc def"},
    {"CtrlLeftFromABlankToTheWordBefore", "abc def", 4, {CtrlLeft, Enter}, "abc def", 1, "abc def"},
    {"CtrlLeftInsideAWordGoesToItsStart", "abc def", 7, {CtrlLeft, Enter}, "abc def", 5, "abc def"},
    {"CtrlLeftAtOneDoesNothing", "abc def", 1, {CtrlLeft, Enter}, "abc def", 1, "abc def"},
    {"CtrlLeftOverOnlyBlanksGoesToOne", " bc", 2, {CtrlLeft, Enter}, " bc", 1, " bc"},
    {"CtrlLeftAfterALeadingBlankGoesToTheWord", " bc", 3, {CtrlLeft, Enter}, " bc", 2, " bc"},
    {"CtrlLeftFromTheEndAfterALeadingBlank", " bc", 4, {CtrlLeft, Enter}, " bc", 2, " bc"},
    {"CtrlRightGoesToTheNextWord", "abc def", 1, {CtrlRight, Enter}, "abc def", 5, "abc def"},
    {"CtrlRightFromLastWordToTheEnd", "abc def", 5, {CtrlRight, Enter}, "abc def", 8, "abc def"},
    {"CtrlRightAtTheEndDoesNothing", "abc def", 8, {CtrlRight, Enter}, "abc def", 8, "abc def"},

    {"TypingInsertsAtTheCursor", "ac", 2, typed("b") + Keys{Enter}, "abc", 3, "abc"},
    {"AFullTextInInsertModeTakesNothing", "abcde", 3, typed("xy") + Keys{Enter}, "abcde", 3,
     "abcde", 5},
    {"OverwriteReplacesAndDropsPastAFullText", "abcde", 3,
     Keys{Insert} + typed("xyzw") + Keys{Enter}, "abxyz", 6, "abxyz", 5},
    {"OverwriteGrowsANonFullTextAtItsEnd", "ab", 2, Keys{Insert} + typed("xyz") + Keys{Enter},
     "axyz", 5, "axyz", 5},
    {"InsertPressedTwiceInsertsAgain", "abc", 1, Keys{Insert, Insert} + typed("x") + Keys{Enter},
     "xabc", 2, "xabc"},
    {"SpaceTypesABlankWhenBlanksAreAllowed", "ab", 2, {Space, Enter}, "a b", 3, "a b"},
    {"SpaceIsIgnoredWhenBlanksAreNotAllowed", "ab", 2, {Space, Enter}, "ab", 2, "ab", 34, false},
    {"PrintablesStillTypeWhenBlanksAreNotAllowed", "", 1, typed("a~!") + Keys{Enter}, "a~!", 4,
     "a~!", 34, false},
    {"KeysOutsideTheTableAreIgnored", "abc", 2, IgnoredKeys + Keys{Enter}, "abc", 2, "abc"},

    {"HomeAndEndMoveToTheEnds", "abc", 2,
     Keys{End} + typed("x") + Keys{Home} + typed("y") + Keys{Enter}, "yabcx", 2, "yabcx"},
    {"LeftAndRightMoveByOne", "abc", 2,
     Keys{Left} + typed("x") + Keys{Right, Right} + typed("y") + Keys{Enter}, "xabyc", 5, "xabyc"},
    {"LeftAtOneDoesNothing", "abc", 1, {Left, Enter}, "abc", 1, "abc"},
    {"RightAtTheEndDoesNothing", "abc", 4, {Right, Enter}, "abc", 4, "abc"},

    {"BackspaceDeletesLeftAndBlanksTheFreedCell", "abcd", 3, {Backspace, Enter}, "acd", 2, "acd "},
    {"BackspaceAtOneDoesNothing", "abc", 1, {Backspace, Enter}, "abc", 1, "abc"},
    {"DeleteDeletesUnderTheCursor", "abcd", 2, {Delete, Enter}, "acd", 2, "acd "},
    {"DeleteAtTheEndDoesNothing", "abc", 4, {Delete, Enter}, "abc", 4, "abc"},
    {"CtrlECutsToTheEndAndBlanksTheRest", "abcd ef", 3, {CtrlE, Enter}, "ab", 3, "ab     "},
    {"CtrlEAtOneEmptiesTheText", "abc", 1, {CtrlE, Enter}, "", 1, "   "},
    {"CtrlEAtTheEndDoesNothing", "abc", 4, {CtrlE, Enter}, "abc", 4, "abc"},

    {"EnterHandsBackTheEdit", "abc", 4, typed("d") + Keys{Enter}, "abcd", 5, "abcd"},
    {"EscLeavesTheTextButNotTheScreen", "abc", 4, typed("d") + Keys{Esc}, "abc", 5, "abcd"},
    {"EscKeepsALongerStartText", "abcdefgh", 1, {Esc}, "abcdefgh", 1, "abcde", 5},
    {"EnterHandsBackALongerStartTextCut", "abcdefgh", 1, {Enter}, "abcde", 1, "abcde", 5},
    {"ACutStartTextPutsAFarCursorAfterIt", "abcdefgh", 8, {Esc}, "abcdefgh", 6, "abcde", 5},

    {"ACursorPosOfZeroStartsAtOne", "abc", 0, typed("x") + Keys{Enter}, "xabc", 2, "xabc"},
    {"ANegativeCursorPosStartsAtOne", "abc", -5, {Esc}, "abc", 1, "abc"},
    {"ACursorPosPastTheEndStartsAfterTheText", "abc", 9, typed("x") + Keys{Enter}, "abcx", 5,
     "abcx"},
    {"ACursorPosJustAfterTheTextStaysThere", "abc", 4, {Esc}, "abc", 4, "abc"},

    {"ControlCharactersOfTheTextStayInTheirCells",
     "a\nb\bc\a",
     7,
     {Backspace, Enter},
     "a\nb\bc",
     6,
     "a\nb\bc "},
    {"ControlCharactersCountAsNonBlanks", "\n\r x", 1, {CtrlW, Enter}, "x", 1, "x   "},

    {"TheWindowEdgeLowersTheLimit", "", 1, typed("abcdef") + Keys{Enter}, "abc", 4, "abc", 34, true,
     70},
    {"ATextLongerThanTheRoomIsCutToIt", "abcdef", 1, {Enter}, "abc", 1, "abc", 34, true, 70},
    {"AFieldInTheLastColumnHasNoRoom", "xyz", 1, typed("ab") + Keys{Enter}, "", 1, "", 34, true,
     73},
    {"EscInAFieldWithNoRoomKeepsTheText", "xyz", 1, typed("ab") + Keys{Esc}, "xyz", 1, "", 34, true,
     73},
};

// Joins the fixture's console and keyboard with one row of the table, so that both tests below run
// for each row on a fresh console.
class EditLineCases : public LineEditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditLineCases, GiveTextPositionAndScreen) {
  const EditCase& c = GetParam();
  std::string text = c.text;
  int cursorPos = c.cursorPos;
  edit(text, c.maxLength, cursorPos, c.allowBlanks, c.column, c.keys);

  EXPECT_EQ(text, c.expectedText);
  EXPECT_EQ(cursorPos, c.expectedPos);
  // Dots up to the column, then the field; the resize fills the remainder with dots, so a cell
  // written anywhere else in the row fails the comparison.
  std::string expectedRow =
      std::string(static_cast<std::size_t>(c.column - 1), Untouched) + c.expectedField;
  expectedRow.resize(WindowWidth, Untouched);
  EXPECT_EQ(windowRow(1), expectedRow);
  // Shows that nothing wraps onto the next row, also for fields at the window's edge.
  EXPECT_EQ(windowRow(2), std::string(WindowWidth, Untouched));
  // Position 1 is the field's own column, hence the 1 taken off: at column 21, position 5 stands
  // in column 25.
  EXPECT_EQ(console.cursorColumn(), c.column + c.expectedPos - 1);
  EXPECT_EQ(console.cursorRow(), 1);
  // Matters for the text containing \a, which has to be drawn as a character and not ring the
  // bell.
  EXPECT_EQ(device.bells, 0);
  // The edit must not end before the last key of the case; keys still waiting would mean that it
  // did.
  EXPECT_FALSE(device.keysLeft());
}

// The editor writes in the caller's colours and nowhere else.
TEST_P(EditLineCases, PaintOnlyTheCellsWrittenInTheEditingColours) {
  const EditCase& c = GetParam();
  std::string text = c.text;
  int cursorPos = c.cursorPos;
  edit(text, c.maxLength, cursorPos, c.allowBlanks, c.column, c.keys);

  for (int y = 1; y <= 2; ++y) {
    for (int x = 1; x <= WindowWidth; ++x) {
      const Cell& cell = windowCell(x, y);
      // A cell the editor cleared now holds a blank, which counts as written and has to have the
      // editing colours as well.
      const bool written = cell.character != Untouched;
      EXPECT_EQ(cell.foreground, written ? 10 : 7) << "column " << x << " row " << y;
      EXPECT_EQ(cell.background, written ? 1 : 0) << "column " << x << " row " << y;
    }
  }
  // The caller's colours must still be set when the editor returns, or the text written next would
  // change colour.
  EXPECT_EQ(console.foreground(), 10);
  EXPECT_EQ(console.background(), 1);
}

// The case's name becomes part of the test's name, so it has to be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Keys, EditLineCases, ::testing::ValuesIn(EditCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LineEditorTest, CursorPosFollowsTheCursorOnEveryKey) {
  std::vector<int> positions, columns;
  std::string text = "abc def";
  // Starts out of range on purpose: the first position recorded is already 1, so the editor
  // corrects the variable before it waits for a key.
  int cursorPos = 0;
  // Captured by reference, so the hook reads the caller's own variable during the edit and not
  // just its value at the end.
  device.onWait = [&](const Console& c) {
    positions.push_back(cursorPos);
    columns.push_back(c.cursorColumn());
  };
  edit(text, 34, cursorPos, true, 21, {Right, CtrlRight, End, Tab, CtrlLeft, Backspace, Esc});

  // One entry for each wait, taken before the key acts. From 1, Right goes to 2, Ctrl-Right to the
  // second word at 5 and End to 8; Tab changes nothing, Ctrl-Left returns to 5 and Backspace
  // deletes the blank to reach 4, where Esc is read.
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 5, 8, 8, 5, 4}));
  EXPECT_EQ(columns, (std::vector<int>{21, 22, 25, 28, 28, 25, 24}));
  EXPECT_EQ(cursorPos, 4);
  // Esc gives up the deletion of the blank, while the position stays where the cursor was.
  EXPECT_EQ(text, "abc def");
}

// Pasted text types its characters; a line break in it ends the edit or only the paste.
TEST_F(LineEditorTest, APasteTypesItsCharactersAndStopsAtItsLineBreak) {
  struct Case {
    const char* name;
    Keys keys;
    // Decides about a line break in the paste. With FirstLineOnly the remainder of the paste is
    // dropped and the edit goes on until Enter; with EndTheEdit the edit ends there and the
    // remainder stays queued.
    PastedLines pastedLines;
    EditEnd end;
    std::string text;
    Keys left;  // what the next reader gets
  } const cases[] = {
      {"first line only",
       pasted("ab\ncd") + Keys{Enter},
       PastedLines::FirstLineOnly,
       EditEnd::Enter,
       "abxy",
       {}},
      {"the line break ends the edit", pasted("ab\ncd"), PastedLines::EndTheEdit,
       EditEnd::PastedLineBreak, "abxy", pasted("cd")},
      {"pasted keys are no editing",
       pasted("\b\x1b") + Keys{KeyEvent{0, 79, 1}} + typed("z") + Keys{Enter},
       PastedLines::FirstLineOnly,
       EditEnd::Enter,
       "zxy",
       {}},
      {"Esc after a paste keeps the text",
       pasted("ab") + Keys{Esc},
       PastedLines::EndTheEdit,
       EditEnd::Esc,
       "xy",
       {}},
  };
  for (const Case& c : cases) {
    // A keyboard for each case, so that keys one case leaves behind do not reach the next.
    WatchingDevice keyboard;
    Console field({80, 25}, keyboard);
    keyboard.press(c.keys);
    std::string text = "xy";
    // At the start of "xy", so pasted text lands in front of it. In the case of pasted control
    // keys the z also lands there, which shows that the pasted End did not move the cursor.
    int cursorPos = 1;
    EXPECT_EQ(editLine(field, text, 34, cursorPos, true, c.pastedLines), c.end) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    Keys left;
    while (keyboard.keysLeft()) left.push_back(field.readKey());
    // The keys left are compared as events, so what remains of the paste must still be marked as
    // pasted.
    EXPECT_EQ(left, c.left) << c.name;
  }
}

// An independent statement of where Ctrl-Left lands: skip the blanks left of the cursor, then
// go to the start of the word found there; only blanks to the left means position 1.
int wordLeftOf(const std::string& text, int p) {
  // q counts from 1 like the cursor, so its character is text[q - 1]. From 5 in "abc def", q
  // starts at 4, skips the blank to 3 and then moves back to 1, where the word starts.
  int q = p - 1;
  while (q >= 1 && text[static_cast<std::size_t>(q - 1)] == ' ') --q;
  if (q < 1) return 1;
  while (q > 1 && text[static_cast<std::size_t>(q - 2)] != ' ') --q;
  return q;
}

// Every text of up to six letters and blanks, from every position the key acts at.
TEST_F(LineEditorTest, CtrlLeftLandsOnTheStartOfTheWordBefore) {
  for (int length = 1; length <= 6; ++length) {
    // Each bit chooses a letter or a blank for one place, so counting up gives every pattern of
    // that length: 64 for six places.
    for (int bits = 0; bits < (1 << length); ++bits) {
      std::string start;
      for (int i = 0; i < length; ++i) start.push_back((bits >> i) & 1 ? 'a' : ' ');
      // Position 1 is left out because the key does nothing there; length + 1 is the place after
      // the text.
      for (int p = 2; p <= length + 1; ++p) {
        std::string text = start;
        int cursorPos = p;
        // The console is used again without being cleared, which is fine since only the position
        // is compared. Esc ends each edit and leaves no keys for the next.
        edit(text, 34, cursorPos, true, 21, {CtrlLeft, Esc});
        EXPECT_EQ(cursorPos, wordLeftOf(start, p)) << "'" << start << "' from " << p;
      }
    }
  }
}

}  // namespace
}  // namespace vt::test
