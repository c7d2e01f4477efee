// SPDX-License-Identifier: MIT
#include "input/number_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "screen/main_screen.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

// Checks how typed text becomes a number, first in convertNumber alone and then through the two
// field readers, which take their keys from the test device. ConversionCase holds a text with its
// value and whether it is a number; ReaderCase holds what both readers make of the same typing.
// The readers need a drawn main screen, which the fixture provides, and an Enter after each entry.
// Text that is no number gives 0, so a value means nothing without its flag or status.
struct ConversionCase {
  std::string text;
  int32_t value;
  bool isNumber;
};

TEST(ConvertNumber, FollowsTheNumberSyntax) {
  // The accepted form is blanks, one sign, "$" for hexadecimal and then digits up to the very end.
  // Order matters: "-$10" is -16 but "$-1" is no number. A tab is not a blank, and "- 1" fails
  // because blanks may only lead. The last case has a zero byte after its digit, which counts as a
  // wrong character.
  const ConversionCase cases[] = {
      {"3", 3, true},
      {"0", 0, true},
      {"00", 0, true},
      {"12", 12, true},
      {"-1", -1, true},
      {"-0", 0, true},
      {"+4", 4, true},
      {" 7", 7, true},
      {"   12", 12, true},
      {"$9", 9, true},
      {"$FFFF", 65535, true},
      {"$ff", 255, true},
      {"$aB", 171, true},
      {"-$10", -16, true},
      {"+$10", 16, true},
      {"99999", 99999, true},
      {"2147483647", 2147483647, true},
      {"-2147483648", INT32_MIN, true},
      {"$7FFFFFFF", INT32_MAX, true},
      {"", 0, false},
      {" ", 0, false},
      {"  ", 0, false},
      {"+", 0, false},
      {"-", 0, false},
      {"$", 0, false},
      {"-$", 0, false},
      {"$g", 0, false},
      {"$1g", 0, false},
      {"x", 0, false},
      {"xy", 0, false},
      {"7 ", 0, false},
      {"1 2", 0, false},
      {"- 1", 0, false},
      {"--1", 0, false},
      {"+-1", 0, false},
      {"$-1", 0, false},
      {"$$1", 0, false},
      {"1$", 0, false},
      {"ff", 0, false},
      {"\t5", 0, false},
      {"12a", 0, false},
      {std::string("1\0", 2), 0, false},
  };
  for (const ConversionCase& c : cases) {
    ConvertedNumber number = convertNumber(c.text);
    EXPECT_EQ(number.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(number.isNumber, c.isNumber) << '"' << c.text << '"';
  }
}

TEST(ConvertNumber, SaturatesNumbersBeyondThirtyTwoBits) {
  // A number out of range is still a number and takes the nearest limit; "$FFFFFFFF" does not wrap
  // to -1. Passing the limit must not end the scan, as a wrong character after 400 digits still
  // makes the text no number. Leading zeros do not count towards the limit.
  const ConversionCase cases[] = {
      {"2147483648", INT32_MAX, true},
      {"-2147483649", INT32_MIN, true},
      {"$FFFFFFFF", INT32_MAX, true},
      {"-$FFFFFFFFFF", INT32_MIN, true},
      {std::string(400, '9'), INT32_MAX, true},
      {"-" + std::string(400, '9'), INT32_MIN, true},
      {"$" + std::string(400, 'f'), INT32_MAX, true},
      {std::string(400, '9') + "x", 0, false},
      {std::string(400, '0') + "42", 42, true},
  };
  for (const ConversionCase& c : cases) {
    ConvertedNumber number = convertNumber(c.text);
    // Only the first 20 characters are shown, as some texts here have 400.
    EXPECT_EQ(number.value, c.value) << c.text.substr(0, 20);
    EXPECT_EQ(number.isNumber, c.isNumber) << c.text.substr(0, 20);
  }
}

struct ReaderCase {
  std::string typed;  // Enter follows
  int columnField;
  EntryStatus columnStatus;
  int amountField;
  EntryStatus amountStatus;
};

// The number is stored even when the status refuses it. As a column "12" is out of range, while an
// amount takes it. Text that is no number gives NotANumber when it is one character long and
// OutOfRange when longer, as "x" and "xy" show. A column beyond 16 bits is stored as 0: 32767
// stays, 32768 does not. An entry holds five characters.
const ReaderCase ReaderCases[] = {
    {"3", 3, EntryStatus::Taken, 3, EntryStatus::Taken},
    {"0", 0, EntryStatus::Taken, 0, EntryStatus::Taken},
    {"9", 9, EntryStatus::Taken, 9, EntryStatus::Taken},
    {"12", 12, EntryStatus::OutOfRange, 12, EntryStatus::Taken},
    {"00", 0, EntryStatus::OutOfRange, 0, EntryStatus::OutOfRange},
    {"-1", -1, EntryStatus::OutOfRange, -1, EntryStatus::OutOfRange},
    {"-0", 0, EntryStatus::OutOfRange, 0, EntryStatus::OutOfRange},
    {"xy", 0, EntryStatus::OutOfRange, 0, EntryStatus::OutOfRange},
    {"x", 0, EntryStatus::NotANumber, 0, EntryStatus::NotANumber},
    {"+", 0, EntryStatus::NotANumber, 0, EntryStatus::NotANumber},
    {"-", 0, EntryStatus::NotANumber, 0, EntryStatus::NotANumber},
    {"$", 0, EntryStatus::NotANumber, 0, EntryStatus::NotANumber},
    {" ", 0, EntryStatus::NotANumber, 0, EntryStatus::NotANumber},
    {"", 0, EntryStatus::Empty, 0, EntryStatus::Empty},
    {"  ", 0, EntryStatus::OutOfRange, 0, EntryStatus::OutOfRange},
    {" 7", 7, EntryStatus::Taken, 7, EntryStatus::Taken},
    {"+4", 4, EntryStatus::Taken, 4, EntryStatus::Taken},
    {"$9", 9, EntryStatus::Taken, 9, EntryStatus::Taken},
    {"$g", 0, EntryStatus::OutOfRange, 0, EntryStatus::OutOfRange},
    {"$ff", 255, EntryStatus::OutOfRange, 255, EntryStatus::Taken},
    {"7 ", 0, EntryStatus::OutOfRange, 0, EntryStatus::OutOfRange},
    {"99999", 0, EntryStatus::OutOfRange, 99999, EntryStatus::Taken},
    {"123456", 12345, EntryStatus::OutOfRange, 12345,
     EntryStatus::Taken},  // the sixth digit is dropped
    {"$FFFF", 0, EntryStatus::OutOfRange, 65535, EntryStatus::Taken},
    {"32767", 32767, EntryStatus::OutOfRange, 32767, EntryStatus::Taken},
    {"32768", 0, EntryStatus::OutOfRange, 32768, EntryStatus::Taken},
    {"40000", 0, EntryStatus::OutOfRange, 40000, EntryStatus::Taken},
    {"65537", 0, EntryStatus::OutOfRange, 65537,
     EntryStatus::Taken},  // low 16 bits would read as 1
    {"-9999", -9999, EntryStatus::OutOfRange, -9999, EntryStatus::OutOfRange},
};

// Deriving from TestProgram lets the tests use ctx, device and job directly.
struct FieldReaderTest : ::testing::Test, TestProgram {
  FieldReaderTest() { drawMainScreen(ctx.console, ctx.console.columns()); }
};

TEST_F(FieldReaderTest, IntegerReaderStoresTheNumberAndSetsTheStatus) {
  for (const ReaderCase& c : ReaderCases) {
    device.type(c.typed + "\r");
    // No case expects 5, so a reader that left the field alone would be noticed, even where 0 is
    // expected.
    job.columnCount = 5;
    EXPECT_EQ(readIntegerField(ctx.console, job.columnCount), c.columnStatus)
        << '"' << c.typed << '"';
    EXPECT_EQ(job.columnCount, c.columnField) << '"' << c.typed << '"';
  }
}

TEST_F(FieldReaderTest, AmountReaderStoresTheNumberAndSetsTheStatus) {
  for (const ReaderCase& c : ReaderCases) {
    device.type(c.typed + "\r");
    job.printAmount = 5;
    EXPECT_EQ(readAmountField(ctx.console, job.printAmount), c.amountStatus)
        << '"' << c.typed << '"';
    EXPECT_EQ(job.printAmount, c.amountField) << '"' << c.typed << '"';
  }
}

TEST_F(FieldReaderTest, EscAndBackspaceShapeTheEntryBeforeItIsConverted) {
  // Esc empties the entry, so the result is 4 and not 124. The literal is split because "\x1b4"
  // would be read as one hex escape.
  device.type(
      "12\x1b"
      "4\r");
  EXPECT_EQ(readIntegerField(ctx.console, job.columnCount), EntryStatus::Taken);
  EXPECT_EQ(job.columnCount, 4);

  // Backspace removes the "x" before the conversion, which sees only "1".
  device.type("1x\b\r");
  EXPECT_EQ(readAmountField(ctx.console, job.printAmount), EntryStatus::Taken);
  EXPECT_EQ(job.printAmount, 1);
}

}  // namespace
}  // namespace vt::test
