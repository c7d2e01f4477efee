// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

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

// The count must not be negative: the cast would turn it into a huge size and the string
// constructor would throw. Callers that pad with 73 minus a text's length therefore need a text of
// at most 73 characters, the width of a work row.
std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

// The work window of the running program: main screen drawn, defaults shown.
struct FieldsTest : ::testing::Test {
  // The order matters: the frame and labels are drawn first, then the job gets its defaults, and
  // only then are the fields filled from it. A test afterwards changes the job or the console and
  // calls refreshFields again, so it always starts from a screen that already shows values.
  FieldsTest() {
    checkScreenSize(program.console);
    drawMainScreen(program.console, program.console.columns());
    initLabelJob(program.job, nullptr);
    refreshFields(program.console, program.job);
  }
  // Work-window columns x1 to x2 of row y.
  std::string text(int y, int x1, int x2) const {
    // Columns count from 1 and both ends are included, hence the + 1: columns 1 to 56 are 56
    // characters.
    return program.workRow(y, x1).substr(0, static_cast<std::size_t>(x2 - x1 + 1));
  }
  int colour(int x, int y) const { return program.workCell(x, y).foreground; }
  void expectCursor(int column, int row) const {
    EXPECT_EQ(console.cursorColumn(), column);
    EXPECT_EQ(console.cursorRow(), row);
  }
  // It must stay above the two references, as members are initialised in the order they are
  // declared and these bind to its parts.
  TestProgram program;
  Console& console = program.console;
  LabelJob& job = program.job;
};

TEST_F(FieldsTest, EmptyMessageLineShowsBlanksUpToItsClosingBracket) {
  for (int n = 1; n <= 5; ++n) {
    // The label and its opening bracket take columns 1 to 20, the value 21 to 54 and the closing
    // bracket 55. With 18 blanks after it that makes the full 73 columns.
    EXPECT_EQ(program.workRow(n),
              "Message line " + std::to_string(n) + ":    [" + blanks(34) + "]" + blanks(18));
    EXPECT_EQ(colour(55, n), 11);
  }
}

TEST_F(FieldsTest, FullMessageLineIsFollowedDirectlyByTheBracket) {
  const std::string full = "0123456789abcdefghijklmnopqrstuvwx";
  // Guards the test's own data: the text must fill the field exactly, or the bracket would not be
  // expected in column 55.
  ASSERT_EQ(full.size(), 34u);
  job.line(4) = full;
  refreshFields(program.console, program.job);
  EXPECT_EQ(text(4, 1, 56), "Message line 4:    [" + full + "] ");
  for (int x = 21; x <= 54; ++x) EXPECT_EQ(colour(x, 4), 10) << x;
  EXPECT_EQ(colour(20, 4), 11);
  EXPECT_EQ(colour(55, 4), 11);
}

// One row shown twice, first with a long value and then with a short one. The setters are plain
// function pointers, so their lambdas cannot capture anything.
struct ShrinkCase {
  const char* name;
  int row;
  void (*setLong)(LabelJob&);
  void (*setShort)(LabelJob&);
  std::string expected;  // the row from column 1, trailing blanks left off
};

// GoogleTest finds this by the namespace of its argument and prints the name in a failure, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const ShrinkCase& c, std::ostream* out) {
  *out << c.name;
}

class ShrinkTest : public FieldsTest, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(ShrinkTest, ShorterValueLeavesNoTraceOfTheLongerOne) {
  const ShrinkCase& c = GetParam();
  c.setLong(job);
  refreshFields(program.console, program.job);
  c.setShort(job);
  refreshFields(program.console, program.job);
  // The whole row is compared, not just the field, so a leftover to the right of the closing
  // bracket fails too. For the column count, -32768 is six characters wide and 2 is one, so five
  // old characters and the old bracket have to go.
  EXPECT_EQ(program.workRow(c.row), c.expected + blanks(73 - static_cast<int>(c.expected.size())));
}

// The numbers are the extremes of 16 and 32 bits, far wider than a usual value. The smallest int
// is written as a subtraction because 2147483648 does not fit in an int. The amount is padded to
// five places, so its bracket stays in column 26, while the bracket of the column settings follows
// the digit.
INSTANTIATE_TEST_SUITE_P(
    Rows, ShrinkTest,
    ::testing::Values(
        ShrinkCase{"MessageLine1", 1, [](LabelJob& j) { j.line(1) = std::string(34, 'W'); },
                   [](LabelJob& j) { j.line(1) = "ab"; },
                   "Message line 1:    [ab" + blanks(32) + "]"},
        ShrinkCase{"MessageLine5ToEmpty", 5, [](LabelJob& j) { j.line(5) = std::string(20, 'W'); },
                   [](LabelJob& j) { j.line(5) = ""; }, "Message line 5:    [" + blanks(34) + "]"},
        ShrinkCase{"ColumnCount", 6, [](LabelJob& j) { j.columnCount = -32768; },
                   [](LabelJob& j) { j.columnCount = 2; }, "Number of columns: [2]"},
        ShrinkCase{"StartColumn", 7, [](LabelJob& j) { j.startColumn = 32767; },
                   [](LabelJob& j) { j.startColumn = 3; }, "Starting column:   [3]"},
        ShrinkCase{"PrintAmount", 8, [](LabelJob& j) { j.printAmount = -2147483647 - 1; },
                   [](LabelJob& j) { j.printAmount = 7; }, "Amount to print:   [7    ]"},
        ShrinkCase{"PrinterName", 9, [](LabelJob& j) { j.printer = 2; },
                   [](LabelJob& j) { j.printer = 0; }, "Assign printer to: [LPT1]"}),
    [](const auto& p) { return std::string(p.param.name); });

struct ValueCase {
  const char* name;
  void (*set)(LabelJob&);
  int row;
  std::string expected;  // the whole row, trailing blanks left off
  // The bracket has its own column because padding can part it from the value: an amount of 1 is
  // green in column 21 only, yet its bracket stands in 26.
  int firstValueColumn, lastValueColumn, bracketColumn;
};

void PrintTo(const ValueCase& c, std::ostream* out) {
  *out << c.name;
}

class ValueTest : public FieldsTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTest, ShowsTheValueInGreenBetweenCyanBrackets) {
  const ValueCase& c = GetParam();
  c.set(job);
  refreshFields(program.console, program.job);
  EXPECT_EQ(program.workRow(c.row), c.expected + blanks(73 - static_cast<int>(c.expected.size())));
  EXPECT_EQ(colour(20, c.row), 11);
  for (int x = c.firstValueColumn; x <= c.lastValueColumn; ++x) EXPECT_EQ(colour(x, c.row), 10);
  EXPECT_EQ(colour(c.bracketColumn, c.row), 11);
  EXPECT_EQ(program.workCell(c.bracketColumn, c.row).character, ']');
}

// The printer is an index from 0, so 1 shows as LPT2. Its four characters take columns 21 to 24,
// which puts the bracket in 25.
INSTANTIATE_TEST_SUITE_P(
    Settings, ValueTest,
    ::testing::Values(ValueCase{"LargestAmount", [](LabelJob& j) { j.printAmount = 99999; }, 8,
                                "Amount to print:   [99999]", 21, 25, 26},
                      ValueCase{"SmallestAmount", [](LabelJob& j) { j.printAmount = 1; }, 8,
                                "Amount to print:   [1    ]", 21, 21, 26},
                      ValueCase{"NineColumns", [](LabelJob& j) { j.columnCount = 9; }, 6,
                                "Number of columns: [9]", 21, 21, 22},
                      ValueCase{"StartColumn", [](LabelJob& j) { j.startColumn = 4; }, 7,
                                "Starting column:   [4]", 21, 21, 22},
                      ValueCase{"SecondPrinter", [](LabelJob& j) { j.printer = 1; }, 9,
                                "Assign printer to: [LPT2]", 21, 24, 25}),
    [](const auto& p) { return std::string(p.param.name); });

// A message file with line feeds for line ends puts them into a line; shown as console
// controls they would move the value out of its field, and enough of them would scroll the
// work window and the frames with it.
TEST_F(FieldsTest, ControlCharactersOfAMessageLineStayInItsField) {
  // Taken from the whole console, frames included, before the odd text is shown, since a scroll
  // would move rows outside the work window's fields as well.
  const std::vector<std::string> rowsBefore = [this] {
    std::vector<std::string> rows;
    for (int y = 1; y <= 25; ++y) rows.push_back(console.rowText(y));
    return rows;
  }();
  // Thirty line feeds and four more characters make 34, the full width of the field, so the
  // closing bracket must still be in column 55.
  job.line(5) = std::string(30, '\n') + "a\b\r\a";
  refreshFields(program.console, program.job);

  EXPECT_EQ(program.workRow(5).substr(0, 55),
            "Message line 5:    [" + std::string(30, '\n') + "a\b\r\a" + "]");
  EXPECT_EQ(program.device.bells, 0);
  for (int y = 1; y <= 25; ++y) {
    // The work window starts five rows down on the console, so its row 5 is console row 10, the
    // one row that may change.
    if (y == 10) continue;  // the row of message line 5
    EXPECT_EQ(console.rowText(y), rowsBefore[static_cast<std::size_t>(y - 1)]) << y;
  }
  expectCursor(1, 14);
}

TEST_F(FieldsTest, RewritesTheMenuLines) {
  // Twenty marks are longer than "Print labels", so on row 12 the refresh has to blank columns 13
  // to 20 and not only write its words.
  for (int y = 11; y <= 13; ++y) {
    console.moveCursor(1, y);
    console.writeText(std::string(20, '#'));
  }
  refreshFields(program.console, program.job);
  EXPECT_EQ(program.workRow(11), "Test printer and align labels.   L. Load messages." + blanks(23));
  EXPECT_EQ(program.workRow(12), "Print labels                     S. Save messages." + blanks(23));
  EXPECT_EQ(program.workRow(13), "Quit and exit to DOS" + blanks(53));
  // Yellow covers the key, its full stop and the blank after it: on row 12 the S stands in 34, the
  // blank in 36 is still yellow, and "Save" starts in cyan at 37.
  EXPECT_EQ(colour(34, 11), 14);
  EXPECT_EQ(colour(36, 12), 14);
  EXPECT_EQ(colour(37, 12), 11);
}

TEST_F(FieldsTest, LeavesRow10AndTheRowsBelowTheMenuUntouched) {
  // Each row gets its own letter and colour, k in colour 2 on row 10 up to t in colour 11 on row
  // 19, so a moved row shows as well as an overwritten one. The text is 72 wide, one short of the
  // row, so that writing it does not wrap the cursor.
  for (int y : {10, 14, 15, 16, 17, 18, 19}) {
    console.setForeground(y - 8);
    console.moveCursor(1, y);
    console.writeText(std::string(72, static_cast<char>('a' + y)));
  }
  console.setForeground(13);
  refreshFields(program.console, program.job);
  for (int y : {10, 14, 15, 16, 17, 18, 19}) {
    EXPECT_EQ(program.workRow(y).substr(0, 72), std::string(72, static_cast<char>('a' + y))) << y;
    EXPECT_EQ(colour(1, y), y - 8) << y;
  }
}

TEST_F(FieldsTest, EndsOnRow14InLightCyan) {
  // Colour and cursor start somewhere else, so the end state checked below cannot be a leftover.
  console.setForeground(13);
  console.moveCursor(30, 17);
  refreshFields(program.console, program.job);
  expectCursor(1, 14);
  EXPECT_EQ(console.foreground(), 11);
  EXPECT_FALSE(console.cursorVisible());
}

TEST_F(FieldsTest, ShowStatusClearsItsRowAndWritesInLightMagenta) {
  console.setForeground(10);
  // The first text is longer than the second, so anything not cleared would show behind it. The
  // colour is set back in between to make the second call choose its own.
  showStatus(console, std::string(60, 'L'));
  console.setForeground(10);
  showStatus(console, "You MUST enter a number.");

  // The word "Status:" straddles the window's left edge: the window begins at console column 6, so
  // workRow(17) starts with "us:" and the full label is only seen in the console row.
  EXPECT_EQ(readableRow(console, 22), "║Status:  You MUST enter a number." + blanks(45) + "║");
  for (int x = 6; x < 6 + 24; ++x) EXPECT_EQ(colour(x, 17), 13) << x;
  expectCursor(1, 18);
  EXPECT_EQ(console.foreground(), 13);
}

TEST_F(FieldsTest, StatusTextOf68CharactersFillsTheRowWithoutScrolling) {
  const std::string text(68, 'x');
  showStatus(console, text);
  EXPECT_EQ(program.workRow(17), "us:  " + text);
  EXPECT_EQ(readableRow(console, 22), "║Status:  " + text + " ║");
  // The text begins in column 6, so 68 characters end exactly in column 73. Filling the last
  // column wraps the cursor to row 18, and the line end after it moves on to 19; a shorter text
  // ends on 18.
  expectCursor(1, 19);
  EXPECT_EQ(program.workRow(1).substr(0, 20), "Message line 1:    [");
  EXPECT_EQ(program.workRow(18), blanks(73));
}

TEST_F(FieldsTest, ShowStatusDetailWritesInTheCurrentColoursWithoutEndingTheLine) {
  showStatusDetail(console, std::string(50, 'L'));
  console.setForeground(14);
  showStatusDetail(console, "Loading x.msg");
  EXPECT_EQ(program.workRow(18), blanks(5) + "Loading x.msg" + blanks(55));
  for (int x = 6; x < 6 + 13; ++x) EXPECT_EQ(colour(x, 18), 14) << x;
  // The cursor stays right behind the 13 characters, so a caller can go on writing on the same
  // row.
  expectCursor(6 + 13, 18);
  EXPECT_EQ(program.workRow(17), "us: " + blanks(69));
}

// The detail row shows file names, which may hold any byte but the null.
TEST_F(FieldsTest, ShowStatusDetailShowsControlCharactersAsGlyphs) {
  // The name is 56 characters long, 16 and then 40 line feeds. It fits in the 68 columns from
  // column 6 on, which leaves 12 blanks and puts the cursor in column 62.
  const std::string name = "Loading a\nb\rc\bd\a" + std::string(40, '\n');
  showStatusDetail(console, name);
  EXPECT_EQ(program.workRow(18), "     " + name + std::string(68 - name.size(), ' '));
  EXPECT_EQ(program.device.bells, 0);
  expectCursor(static_cast<int>(6 + name.size()), 18);
  EXPECT_EQ(program.workRow(1).substr(0, 20), "Message line 1:    [");
}

// Outside text on the message row, such as a stock's name from the environment: its bytes
// are glyphs, and a text longer than the row is cut, so nothing scrolls or rings.
TEST_F(FieldsTest, ShowStatusTextShowsControlCharactersAsGlyphsAndKeepsToItsRow) {
  // 29 characters and 60 line feeds make 89, so the last 21 are cut at the row's end. The cursor
  // then lands on row 19, as after any text that fills the row.
  const std::string text = "Stock 'a\nb\rc\bd\a' is unknown. " + std::string(60, '\n');
  showStatusText(console, text);
  EXPECT_EQ(program.workRow(17), "us:  " + text.substr(0, 68));
  for (int x = 6; x < 6 + 68; ++x) EXPECT_EQ(colour(x, 17), 13) << x;
  EXPECT_EQ(program.device.bells, 0);
  EXPECT_EQ(program.workRow(18), blanks(73));
  EXPECT_EQ(program.workRow(1).substr(0, 20), "Message line 1:    [");
  expectCursor(1, 19);
}

TEST_F(FieldsTest, ClearStatusClearsBothRowsFromColumn6Only) {
  for (int y : {17, 18}) {
    console.moveCursor(1, y);
    console.writeText(std::string(72, 'o'));
  }
  console.setForeground(13);
  console.setBackground(0);
  // Columns 1 to 5 hold the end of the "Status:" label on row 17 and must survive. The cleared
  // cells take the colours current at the call, and the call leaves those colours as they were.
  clearStatus(console);
  for (int y : {17, 18}) {
    EXPECT_EQ(program.workRow(y), "ooooo" + blanks(68)) << y;
    EXPECT_EQ(program.workCell(6, y), (Cell{' ', 13, 0})) << y;
  }
  EXPECT_EQ(console.foreground(), 13);
  EXPECT_EQ(console.background(), 0);
}

}  // namespace
}  // namespace vt::test
