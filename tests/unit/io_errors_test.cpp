// SPDX-License-Identifier: MIT
#include "commands/io_errors.h"
#include "core/result_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "screen/fields.h"
#include "screen/main_screen.h"
#include "screen/status_area.h"
#include "support/screen_text.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

// A file whose only state is a pending result code.
class PendingCode : public TextFile {
 public:
  // The code is given once and stays pending until takeResult hands it over; the file operations
  // below neither set nor clear it.
  explicit PendingCode(int code) : code_(code) {}
  void bind(std::string_view) override {}
  void openForReading() override {}
  void create() override {}
  int readByte() override { return -1; }
  bool mayNeverEnd() const override { return false; }
  void write(std::string_view) override {}
  void close() override {}
  // Returns the code and leaves 0 behind, so a second take finds nothing pending.
  int takeResult() override { return std::exchange(code_, 0); }

 private:
  int code_;
};

struct IoErrorReportTest : ::testing::Test {
  // The screen is drawn first, so that the reports land on the status rows of a complete main
  // screen. The program member is already built when this body runs.
  IoErrorReportTest() { drawMainScreen(program.console, program.console.columns()); }
  // Both status rows from their first column, without trailing blanks.
  std::string messageRow() const { return trimmed(program.workRow(StatusRow, StatusColumn)); }
  std::string detailRow() const { return trimmed(program.workRow(StatusDetailRow, StatusColumn)); }
  // Makes a new file for each call, so calling it twice with one code reports twice.
  int check(int pending) {
    PendingCode file(pending);
    return checkFileResult(program.console, file);
  }
  // Built anew for each test, which is why the bell counts can be compared with exact numbers.
  TestProgram program;
};

struct MessageRow {
  uint8_t code;
  const char* text;
};

// The size must match the rows: one row too few would still compile and leave an entry with code 0
// and a null text.
constexpr std::array<MessageRow, 28> Messages{{
    {2, "No such filename in directory"},
    {3, "No such directory path"},
    {4, "Too many files opened simultaneously"},
    {5, "File access denied for intended operation"},
    {6, "Unrecognized file handle"},
    {12, "Attempted file access with wrong filemode"},
    {15, "Invalid drive specification"},
    {16, "Directory cannot be removed by rmdir"},
    {17, "Drive specified by rename cannot differ"},
    {100, "Attempted read past end of file"},
    {101, "Disk data area is full"},
    {102, "Cannot attempt I/O without assigning file"},
    {103, "File not prepared with reset or rewrite"},
    {104, "File not prepared to be read from"},
    {105, "File not prepared to be written to"},
    {106, "Illegal numeric format in data"},
    {150, "Attempt to read write-protected disk"},
    {151, "Unit is unknown"},
    {152, "Disk drive is not ready"},
    {153, "Command is unknown"},
    {154, "Cyclical redundancy check error"},
    {155, "Invalid drive request structure length"},
    {156, "Seek error on disk"},
    {158, "Disk sector not found"},
    {159, "Printer is out of paper"},
    {160, "Error in writing to disk"},
    {161, "Error in reading disk"},
    {162, "General hardware failure"},
}};

TEST(IoErrorMessages, EveryListedCodeHasItsText) {
  // The plus turns the uint8_t into an int; without it the failure message would print a
  // character.
  for (const MessageRow& row : Messages) EXPECT_EQ(ioErrorMessage(row.code), row.text) << +row.code;
}

TEST(IoErrorMessages, EveryOtherCodeGetsTheDefault) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int code = 0; code <= 255; ++code) {
    const bool listed = std::any_of(Messages.begin(), Messages.end(),
                                    [code](const MessageRow& row) { return row.code == code; });
    if (!listed) {
      EXPECT_EQ(ioErrorMessage(static_cast<uint8_t>(code)), "Unknown I/O error type") << code;
    }
  }
}

TEST_F(IoErrorReportTest, NothingPendingWritesNothing) {
  // Text is put on both rows beforehand, so that clearing them would be noticed as well as writing
  // to them.
  showStatus(program.console, "earlier message");
  showStatusDetail(program.console, "earlier detail");
  EXPECT_EQ(check(0), 0);
  EXPECT_EQ(messageRow(), "earlier message");
  EXPECT_EQ(detailRow(), "earlier detail");
  EXPECT_EQ(program.device.bells, 0);
}

TEST_F(IoErrorReportTest, ReportsTheCodeAndItsTextWithABell) {
  showStatus(program.console, "a longer message that the report must not leave a tail of");
  showStatusDetail(program.console, "a longer detail that the report must not leave a tail of!");
  // Sets a colour other than the report's, so that the 13 found below must come from the report.
  // It stays the current foreground afterwards.
  program.console.setForeground(2);
  EXPECT_EQ(check(2), 2);
  EXPECT_EQ(messageRow(), "*** I/O error encountered. Error code 2. ***");
  EXPECT_EQ(detailRow(), "*** No such filename in directory. ***");
  // One bell for the whole report, not one for each row.
  EXPECT_EQ(program.device.bells, 1);
  for (int row : {StatusRow, StatusDetailRow})
    EXPECT_EQ(program.workCell(StatusColumn, row).foreground, 13) << row;
  EXPECT_EQ(program.console.foreground(), 13);
  EXPECT_EQ(program.console.cursorRow(), StatusDetailRow) << "the detail row is not ended";
}

TEST_F(IoErrorReportTest, CodesWithoutARowShowTheirNumberAndTheDefault) {
  // 157 is the gap between 156 and 158 in the table, 1 and 99 lie just before listed codes, and
  // 255 is the highest value a byte holds.
  for (int code : {157, 1, 255, 99}) {
    EXPECT_EQ(check(code), code);
    EXPECT_EQ(messageRow(),
              "*** I/O error encountered. Error code " + std::to_string(code) + ". ***");
    EXPECT_EQ(detailRow(), "*** Unknown I/O error type. ***");
  }
}

TEST_F(IoErrorReportTest, ThreeDigitCodesPrintInFull) {
  EXPECT_EQ(check(162), 162);
  EXPECT_EQ(messageRow(), "*** I/O error encountered. Error code 162. ***");
  EXPECT_EQ(detailRow(), "*** General hardware failure. ***");
}

TEST_F(IoErrorReportTest, OnlyTheLowEightBitsCount) {
  // 0x100 + 5 is 261, whose low byte is 5. Both the returned value and the text go by that byte.
  EXPECT_EQ(check(0x100 + 5), 5);
  EXPECT_EQ(detailRow(), "*** File access denied for intended operation. ***");
}

TEST_F(IoErrorReportTest, ASecondCheckFindsNothingAndLeavesTheReport) {
  // Uses one file for both checks, as check() would make a new one with the code pending again.
  PendingCode file(101);
  EXPECT_EQ(checkFileResult(program.console, file), 101);
  EXPECT_EQ(checkFileResult(program.console, file), 0);
  EXPECT_EQ(messageRow(), "*** I/O error encountered. Error code 101. ***");
  EXPECT_EQ(detailRow(), "*** Disk data area is full. ***");
  EXPECT_EQ(program.device.bells, 1);
}

}  // namespace
}  // namespace vt::test
