// SPDX-License-Identifier: MIT
#include "input/settings_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/colours.h"
#include "screen/fields.h"
#include "screen/main_screen.h"
#include "screen/status_area.h"
#include "support/screen_text.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

using EntryFunction = void (*)(Console&, LabelJob&);

// Drives the keyboard entry of the column count, starting column, print amount and printer with
// scripted keys, then checks the job's values and the screen's text, colours and cursor. The
// fixture draws the main screen, a test queues keys on the device, and the entry function reads
// them until it accepts a value or the script runs dry. Console and job live through a whole test,
// so what one entry leaves behind is where the next one starts. The last tests call the
// upper-casing, the port lookup and the number check directly, without a screen.
constexpr char MustEnter[] = "You MUST enter a number.";
constexpr char OnlyNumeric[] = "Use ONLY numeric characters.";
constexpr char MaximumColumn[] = "The MAXIMUM column allowed is 9.";
constexpr char HighestStart[] = "The HIGHEST starting column allowed is 9.";
constexpr char MaximumAmount[] = "The MAXIMUM amount allowed is 99999 and the MINIMUM is 1.";
constexpr char OutOfRange[] = "Your input is out of RANGE.";
constexpr char PrinterHint[] = "You must input either LPT1, LPT2, or LPT3.";

// The entries change console and job through ctx, and the checks read the same objects directly.
struct SettingsEntryTest : ::testing::Test, TestProgram {
  SettingsEntryTest() {
    drawMainScreen(ctx.console, ctx.console.columns());
    refreshFields(ctx.console, ctx.job);
  }

  // Runs an entry whose scripted keys end before it accepts a value: it is then waiting
  // for the next entry, which is the state the test looks at.
  void runUntilKeysRunOut(EntryFunction entry) {
    // An entry returns once it accepts a value, so the exception also proves that nothing typed
    // was accepted. The job may still hold a number that the abandoned pass stored.
    EXPECT_THROW(entry(ctx.console, ctx.job), KeysExhausted);
  }
  std::string statusRow() const { return trimmed(workRow(StatusRow, StatusColumn)); }
  std::string detailRow() const { return trimmed(workRow(StatusDetailRow, StatusColumn)); }
  // Trimming drops the blanks at the end but keeps leading ones, which expectFreshEntryArea relies
  // on. workRow takes the row first, workCell the column.
  std::string fieldValue(int row) const { return trimmed(workRow(row, 21)); }

  void expectInvariants() const {
    EXPECT_GE(job.columnCount, 1);
    EXPECT_LE(job.columnCount, 9);
    EXPECT_GE(job.startColumn, 1);
    EXPECT_LE(job.startColumn, 9);
    // Count and start are bounded together: 8 columns from column 2 make 10 and fit, 9 from column
    // 2 make 11 and do not.
    EXPECT_LE(job.columnCount + job.startColumn, 10);
    EXPECT_GE(job.printAmount, 1);
    EXPECT_LE(job.printAmount, 99999);
    EXPECT_GE(job.printer, 0);
    EXPECT_LE(job.printer, 2);
  }
  // The entry area: blank from column 21, the bracket in light cyan, the cursor at 21.
  void expectFreshEntryArea(int row, int bracketColumn) const {
    // The blanks are the field's width: 22 - 21 gives one for a column number, 26 - 21 five for an
    // amount, 25 - 21 four for a printer name.
    std::string expected(static_cast<std::size_t>(bracketColumn - 21), ' ');
    EXPECT_EQ(fieldValue(row), expected + "]");
    EXPECT_EQ(workCell(bracketColumn, row).foreground, Colour::LightCyan);
    EXPECT_EQ(console.cursorColumn(), 21);
    EXPECT_EQ(console.cursorRow(), row);
  }
};

struct NumericEntryCase {
  const char* name;
  EntryFunction entry;
  int row;
  int bracketColumn;
};

const NumericEntryCase NumericEntries[] = {
    {"columns", enterColumnCount, 6, 22},
    {"start", enterStartColumn, 7, 22},
    {"amount", enterPrintAmount, 8, 26},
};

// typed leaves out the closing carriage return, which the loop adds; the keys in AcceptedCase
// carry their own.
struct RejectionCase {
  EntryFunction entry;
  const char* typed;
  const char* message;
};

TEST_F(SettingsEntryTest, RejectedNumericEntriesShowTheirMessageAndAskAgain) {
  // A single character that is no number gets the numeric message, while longer text that is none,
  // such as "xy" or "7 ", gets the range message. "00" is refused with a message although a lone
  // "0" is refused silently. 65537 would become 1 if it were cut to 16 bits, so its case shows
  // that it does not wrap into an allowed count.
  const RejectionCase cases[] = {
      {enterColumnCount, "", MustEnter},          {enterColumnCount, "x", OnlyNumeric},
      {enterColumnCount, "+", OnlyNumeric},       {enterColumnCount, " ", OnlyNumeric},
      {enterColumnCount, "12", MaximumColumn},    {enterColumnCount, "00", MaximumColumn},
      {enterColumnCount, "-1", MaximumColumn},    {enterColumnCount, "xy", MaximumColumn},
      {enterColumnCount, "7 ", MaximumColumn},    {enterColumnCount, "40000", MaximumColumn},
      {enterColumnCount, "65537", MaximumColumn}, {enterStartColumn, "", MustEnter},
      {enterStartColumn, "x", OnlyNumeric},       {enterStartColumn, "10", HighestStart},
      {enterStartColumn, "$FFFF", HighestStart},  {enterPrintAmount, "", MustEnter},
      {enterPrintAmount, "y", OnlyNumeric},       {enterPrintAmount, "00", MaximumAmount},
      {enterPrintAmount, "-5", MaximumAmount},    {enterPrintAmount, "1 ", MaximumAmount},
  };
  for (const RejectionCase& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // The old text has another length than the expected messages, so a tail left behind by a
    // shorter one would fail the comparison.
    showStatus(console, "an earlier message of another length");
    device.type(std::string(c.typed) + "\r");
    runUntilKeysRunOut(c.entry);
    EXPECT_EQ(statusRow(), c.message);
    EXPECT_EQ(workCell(StatusColumn, StatusRow).foreground, Colour::LightMagenta);
  }
}

TEST_F(SettingsEntryTest, EachPassRedrawsAFreshEntryArea) {
  // The fields start out filled, 12345 across the whole width of the amount, so the blank area
  // checked below must come from the entry's own redraw.
  job.columnCount = 1;
  job.startColumn = 1;
  job.printAmount = 12345;
  refreshFields(ctx.console, ctx.job);
  for (const NumericEntryCase& c : NumericEntries) {
    SCOPED_TRACE(c.name);
    runUntilKeysRunOut(c.entry);
    expectFreshEntryArea(c.row, c.bracketColumn);
    // The first line is refused and the 5 stays without a carriage return, which stops the entry
    // in its second pass. A y left over from the first would show behind the 5.
    device.type("xy\r");
    device.type("5");
    runUntilKeysRunOut(c.entry);
    EXPECT_EQ(workRow(c.row, 21).substr(0, 6), c.bracketColumn == 22 ? "5]    " : "5    ]");
    EXPECT_EQ(workCell(21, c.row).foreground, Colour::LightGreen);
    EXPECT_EQ(workCell(c.bracketColumn, c.row).foreground, Colour::LightCyan);
  }
}

std::vector<std::string> screenRows(const Console& console) {
  std::vector<std::string> rows;
  // Console rows count from 1, so row y lands at index y - 1.
  for (int y = 1; y <= console.rows(); ++y) rows.push_back(console.rowText(y));
  return rows;
}

// readLine collects up to 126 characters; their echo keeps to the entry's own row.
TEST_F(SettingsEntryTest, ALongEntryLeavesTheOtherRowsAsTheyWere) {
  const std::vector<std::string> before = screenRows(console);
  // The name is taken from the start of the entry, so the 60 extra letters do not stop it from
  // being accepted. The screen can match again because LPT1 is also the printer a new job starts
  // with.
  device.type("lpt1" + std::string(60, 'z') + "\r");
  enterPrinterPort(ctx.console, ctx.job);
  EXPECT_EQ(screenRows(console), before) << "accepted as LPT1, the screen as it was";

  for (const NumericEntryCase& c : NumericEntries) {
    SCOPED_TRACE(c.name);
    // 71 characters from column 21 would run on to column 91, so the echo has to be held within
    // its row.
    device.type("1" + std::string(70, 'z') + "\r");
    runUntilKeysRunOut(c.entry);
    const std::vector<std::string> asking = screenRows(console);
    for (int y = 1; y <= console.rows(); ++y) {
      // Work area rows lie 5 below their number on the screen: the column count's row 6 is screen
      // row 11.
      if (y == c.row + 5 || y == StatusRow + 5) continue;  // the entry and its message
      EXPECT_EQ(asking[static_cast<std::size_t>(y - 1)], before[static_cast<std::size_t>(y - 1)])
          << "screen row " << y;
    }
    job.columnCount = job.startColumn = 1;  // what the abandoned entry stored
    job.printAmount = 1;
    // Message and fields are put back so that the next entry is again compared with the same
    // starting screen.
    clearStatus(console);
    refreshFields(console, job);
  }
}

TEST_F(SettingsEntryTest, ZeroIsAskedAgainWithoutANewMessage) {
  for (const NumericEntryCase& c : NumericEntries) {
    SCOPED_TRACE(c.name);
    clearStatus(console);
    device.type("0\r");
    runUntilKeysRunOut(c.entry);
    EXPECT_EQ(statusRow(), "");

    // The empty entry brings up the message, and the zero after it is refused without touching
    // that row.
    device.type("\r0\r");
    runUntilKeysRunOut(c.entry);
    EXPECT_EQ(statusRow(), MustEnter) << "the earlier message stays";
  }
}

TEST_F(SettingsEntryTest, ColumnsThatWouldPassTheTenthAreAskedAgainSilently) {
  // 9 columns from column 2 add up to 11, one more than fits.
  job.startColumn = 2;
  device.type("9\r");
  runUntilKeysRunOut(enterColumnCount);
  EXPECT_EQ(statusRow(), "");

  // Both nines are refused and 8 is taken, since 8 + 2 = 10; an empty key queue shows that the
  // entry read past the nines.
  device.type("9\r9\r8\r");
  enterColumnCount(ctx.console, ctx.job);
  EXPECT_FALSE(device.keysLeft());
  EXPECT_EQ(job.columnCount, 8);
  EXPECT_EQ(statusRow(), "");
  expectInvariants();

  // The limit holds from the other side too: with 8 columns stored, start 3 makes 11 and start 2
  // makes 10.
  device.type("3\r2\r");
  enterStartColumn(ctx.console, ctx.job);
  EXPECT_FALSE(device.keysLeft());
  EXPECT_EQ(job.startColumn, 2);
  expectInvariants();
}

TEST_F(SettingsEntryTest, StartingColumnNineWithOneColumnIsAccepted) {
  device.type("9\r");
  enterStartColumn(ctx.console, ctx.job);
  EXPECT_EQ(job.startColumn, 9);
  EXPECT_EQ(fieldValue(7), "9]");
  expectInvariants();

  // With start 9 stored, 2 columns make 11 and are asked again, 1 makes 10.
  device.type("2\r1\r");
  enterColumnCount(ctx.console, ctx.job);
  EXPECT_FALSE(device.keysLeft());
  EXPECT_EQ(job.columnCount, 1);
  expectInvariants();
}

struct AcceptedCase {
  EntryFunction entry;
  const char* typed;
  int row;
  const char* shown;
};

TEST_F(SettingsEntryTest, AcceptedEntriesAreStoredAndShown) {
  // The order matters because the job carries over: the count is set back to 1 before the starting
  // column 5, which 9 columns would rule out. $ introduces hexadecimal, so $FFFF is 65535, and an
  // amount is read from its first five characters, which turns 123456 into 12345.
  const AcceptedCase cases[] = {
      {enterColumnCount, "3\r", 6, "3]"},         {enterColumnCount, " 7\r", 6, "7]"},
      {enterColumnCount, "\r+4\r", 6, "4]"},      {enterColumnCount, "x\r$9\r", 6, "9]"},
      {enterColumnCount, "1\r", 6, "1]"},         {enterStartColumn, "12\r0\r5\r", 7, "5]"},
      {enterPrintAmount, "99999\r", 8, "99999]"}, {enterPrintAmount, "123456\r", 8, "12345]"},
      {enterPrintAmount, "$FFFF\r", 8, "65535]"}, {enterPrintAmount, "0\r00\r1\r", 8, "1    ]"},
  };
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(c.typed);
    device.type(c.typed);
    c.entry(ctx.console, ctx.job);
    EXPECT_FALSE(device.keysLeft());
    EXPECT_EQ(fieldValue(c.row), c.shown);
    EXPECT_EQ(workCell(21, c.row).foreground, Colour::LightGreen);
    expectInvariants();
  }
}

TEST_F(SettingsEntryTest, AcceptedNumberClearsOnlyTheMessageRow) {
  for (const NumericEntryCase& c : NumericEntries) {
    SCOPED_TRACE(c.name);
    showStatusDetail(console, "File not found");
    // The empty entry puts up a message for the accepted 1 to clear; the detail row below has to
    // survive, unlike in the printer entry.
    device.type("\r1\r");
    c.entry(ctx.console, ctx.job);
    EXPECT_EQ(statusRow(), "");
    EXPECT_EQ(detailRow(), "File not found");
  }
}

TEST_F(SettingsEntryTest, CursorIsVisibleForTheWholeNumericEntry) {
  for (const NumericEntryCase& c : NumericEntries) {
    SCOPED_TRACE(c.name);
    device.cursorVisibleAtWait.clear();
    // Seven keys, so seven waits are recorded: an empty entry, a letter, a zero and the accepted
    // 1, covering refusals with and without a message.
    device.type("\rx\r0\r1\r");
    c.entry(ctx.console, ctx.job);
    EXPECT_EQ(device.cursorVisibleAtWait.size(), 7u);
    EXPECT_TRUE(std::all_of(device.cursorVisibleAtWait.begin(), device.cursorVisibleAtWait.end(),
                            [](bool visible) { return visible; }));
    EXPECT_FALSE(console.cursorVisible());
  }
}

struct PrinterCase {
  const char* typed;
  const char* name;
  int16_t port;
};

TEST_F(SettingsEntryTest, PrinterNamesAreUpperCasedAndAccepted) {
  // The first four characters decide, so "LPT1:" passes here although printerNumberOf refuses it
  // as a whole name.
  const PrinterCase cases[] = {
      {"lpt2", "LPT2", 1},
      {"LPT1:", "LPT1", 0},
      {"Lpt3", "LPT3", 2},
      {"LPT2 and more", "LPT2", 1},
  };
  for (const PrinterCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // Both rows are filled beforehand to show that accepting a printer clears the two of them.
    showStatus(console, OutOfRange);
    showStatusDetail(console, PrinterHint);
    device.type(std::string(c.typed) + "\r");
    enterPrinterPort(ctx.console, ctx.job);
    EXPECT_EQ(job.printerName(), c.name);
    EXPECT_EQ(job.printer, c.port);
    EXPECT_EQ(statusRow(), "");
    EXPECT_EQ(detailRow(), "");
    EXPECT_EQ(fieldValue(9), std::string(c.name) + "]");
    EXPECT_FALSE(console.cursorVisible());
    expectInvariants();
  }
}

TEST_F(SettingsEntryTest, OtherPrinterNamesGiveBothMessagesAndAFreshEntry) {
  // " LPT1" fails because its first four characters are " LPT"; blanks in front are not skipped as
  // they are for numbers.
  for (const char* typed : {"PRN", "LPT4", " LPT1", "", "LPT", "lpt0", "LPT 1", "lpt\x82"}) {
    SCOPED_TRACE(std::string("typed \"") + typed + "\"");
    clearStatus(console);
    device.type(std::string(typed) + "\r");
    runUntilKeysRunOut(enterPrinterPort);
    EXPECT_EQ(statusRow(), OutOfRange);
    EXPECT_EQ(detailRow(), PrinterHint);
    EXPECT_EQ(workCell(StatusColumn, StatusDetailRow).foreground, Colour::LightMagenta);
    expectFreshEntryArea(9, 25);
  }
}

TEST_F(SettingsEntryTest, CursorIsVisibleOnlyWhileThePrinterIsTyped) {
  device.type("x\rlpt3\r");
  enterPrinterPort(ctx.console, ctx.job);
  EXPECT_EQ(device.cursorVisibleAtWait.size(), 7u);
  EXPECT_TRUE(std::all_of(device.cursorVisibleAtWait.begin(), device.cursorVisibleAtWait.end(),
                          [](bool visible) { return visible; }));
  EXPECT_FALSE(console.cursorVisible());
}

TEST(PrinterNames, UpperCasingTouchesOnlyAsciiLetters) {
  // The characters next to a, z, A and Z in ASCII catch a range that is off by one, and the bytes
  // above 7F must pass unchanged.
  std::string text = "az`{AZ09\x82\xa4@[";
  upperCaseLetters(text);
  EXPECT_EQ(text, "AZ`{AZ09\x82\xa4@[");
}

TEST(PrinterNames, OnlyTheThreePortNamesHaveAPort) {
  EXPECT_EQ(printerNumberOf("lpt1"), 0);
  EXPECT_EQ(printerNumberOf("LpT2"), 1);
  EXPECT_EQ(printerNumberOf("LPT3"), 2);
  for (const char* name : {"LPT4", "LPT0", "LPT", "LPT1:", " LPT1", "PRN", "", "LPT\xb1"})
    EXPECT_EQ(printerNumberOf(name), std::nullopt) << name;
}

struct VerdictCase {
  NumericSetting setting;
  const char* typed;
  int16_t otherColumn;
  int32_t value;
  // An empty message with accepted false means that the entry is asked again silently.
  const char* message;
  bool accepted;
};

TEST(CheckNumericEntry, JudgesAnEntryAsTheScreenDoes) {
  // A refused number may keep its value, as 9 and 10 do, while 40000 as a column count comes back
  // as 0. An amount of 65535 needs more than 16 signed bits, hence the wider value.
  const VerdictCase cases[] = {
      {NumericSetting::ColumnCount, "3", 1, 3, "", true},
      {NumericSetting::ColumnCount, "9", 2, 9, "", false},
      {NumericSetting::ColumnCount, "8", 2, 8, "", true},
      {NumericSetting::ColumnCount, "0", 1, 0, "", false},
      {NumericSetting::ColumnCount, "40000", 1, 0, MaximumColumn, false},
      {NumericSetting::ColumnCount, "", 1, 0, MustEnter, false},
      {NumericSetting::StartColumn, "9", 1, 9, "", true},
      {NumericSetting::StartColumn, "x", 1, 0, OnlyNumeric, false},
      {NumericSetting::StartColumn, "10", 1, 10, HighestStart, false},
      {NumericSetting::PrintAmount, "$FFFF", 1, 65535, "", true},
      {NumericSetting::PrintAmount, "00", 1, 0, MaximumAmount, false},
  };
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.typed);
    LabelJob job;
    // Both columns get the same number, so a case need not say which of them the typed value is
    // weighed against.
    job.columnCount = job.startColumn = c.otherColumn;
    NumericVerdict verdict = checkNumericEntry(c.setting, c.typed, job);
    EXPECT_EQ(verdict.value, c.value);
    EXPECT_EQ(verdict.message, c.message);
    EXPECT_EQ(verdict.accepted, c.accepted);
  }
}

}  // namespace
}  // namespace vt::test
