/*
 * Checks how typed text becomes a number and how the two field readers store it and set the job's
 * status. The conversion is tested alone first, with its syntax and its 32-bit limits. Then one
 * table of entries drives both readers, because the same text can be in range for a 32-bit amount
 * and out of range for a 16-bit column field. The readers take their keys from the test device and
 * leave the result in the field and in lastStatus.
 */
#include "input/number_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "screen/main_screen.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

struct ConversionCase {
  std::string text;
  int32_t value;
  bool isNumber;
};

TEST(ConvertNumber, FollowsTheNumberSyntax) {
  // Accepted are leading blanks, one sign, "$" for hexadecimal and at least one digit, in that
  // order and with nothing after. Anything else gives 0 with isNumber false, so the flag is what
  // tells "x" from "0". The last case passes a length so that its zero byte belongs to the text.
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
  // Numbers beyond the range stop at the nearest limit: "$FFFFFFFF", 4294967295, becomes INT32_MAX
  // and not -1. The text is still checked to its end, so 400 nines with an "x" is no number, and
  // leading zeros do not count towards the limit.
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
    EXPECT_EQ(number.value, c.value) << c.text.substr(0, 20);
    EXPECT_EQ(number.isNumber, c.isNumber) << c.text.substr(0, 20);
  }
}

struct ReaderCase {
  std::string typed;  // Enter follows
  int16_t columnField;
  EntryStatus columnStatus;
  int32_t amountField;
  EntryStatus amountStatus;
};

// The number is stored even when the status refuses it, as with 12 in a column field. Text that is
// no number gives NotANumber when one character long and OutOfRange when longer. "0" is taken, but
// "00" and "-0" are not. A column field takes 0 to 9 and stores 0 for a number above 32767.
const ReaderCase ReaderCases[] = {
    {"3", 3, Entry::Taken, 3, Entry::Taken},
    {"0", 0, Entry::Taken, 0, Entry::Taken},
    {"9", 9, Entry::Taken, 9, Entry::Taken},
    {"12", 12, Entry::OutOfRange, 12, Entry::Taken},
    {"00", 0, Entry::OutOfRange, 0, Entry::OutOfRange},
    {"-1", -1, Entry::OutOfRange, -1, Entry::OutOfRange},
    {"-0", 0, Entry::OutOfRange, 0, Entry::OutOfRange},
    {"xy", 0, Entry::OutOfRange, 0, Entry::OutOfRange},
    {"x", 0, Entry::NotANumber, 0, Entry::NotANumber},
    {"+", 0, Entry::NotANumber, 0, Entry::NotANumber},
    {"-", 0, Entry::NotANumber, 0, Entry::NotANumber},
    {"$", 0, Entry::NotANumber, 0, Entry::NotANumber},
    {" ", 0, Entry::NotANumber, 0, Entry::NotANumber},
    {"", 0, Entry::Empty, 0, Entry::Empty},
    {"  ", 0, Entry::OutOfRange, 0, Entry::OutOfRange},
    {" 7", 7, Entry::Taken, 7, Entry::Taken},
    {"+4", 4, Entry::Taken, 4, Entry::Taken},
    {"$9", 9, Entry::Taken, 9, Entry::Taken},
    {"$g", 0, Entry::OutOfRange, 0, Entry::OutOfRange},
    {"$ff", 255, Entry::OutOfRange, 255, Entry::Taken},
    {"7 ", 0, Entry::OutOfRange, 0, Entry::OutOfRange},
    {"99999", 0, Entry::OutOfRange, 99999, Entry::Taken},
    {"123456", 12345, Entry::OutOfRange, 12345, Entry::Taken},  // the sixth digit is dropped
    {"$FFFF", 0, Entry::OutOfRange, 65535, Entry::Taken},
    {"32767", 32767, Entry::OutOfRange, 32767, Entry::Taken},
    {"32768", 0, Entry::OutOfRange, 32768, Entry::Taken},
    {"40000", 0, Entry::OutOfRange, 40000, Entry::Taken},
    {"65537", 0, Entry::OutOfRange, 65537, Entry::Taken},  // low 16 bits would read as 1
    {"-9999", -9999, Entry::OutOfRange, -9999, Entry::OutOfRange},
};

struct FieldReaderTest : ::testing::Test, TestProgram {
  FieldReaderTest() { drawMainScreen(ctx.console, ctx.job.screenColumns); }
};

TEST_F(FieldReaderTest, IntegerReaderStoresTheNumberAndSetsTheStatus) {
  for (const ReaderCase& c : ReaderCases) {
    device.type(c.typed + "\r");
    // Neither 5 nor 99 is an expected result in the table, so a field or status left unwritten
    // would be noticed.
    job.columnCount = 5;
    job.lastStatus = 99;
    readIntegerField(ctx.console, ctx.job, job.columnCount);
    EXPECT_EQ(job.columnCount, c.columnField) << '"' << c.typed << '"';
    EXPECT_EQ(job.lastStatus, c.columnStatus) << '"' << c.typed << '"';
  }
}

TEST_F(FieldReaderTest, AmountReaderStoresTheNumberAndSetsTheStatus) {
  for (const ReaderCase& c : ReaderCases) {
    device.type(c.typed + "\r");
    job.printAmount = 5;
    job.lastStatus = 99;
    readAmountField(ctx.console, ctx.job, job.printAmount);
    EXPECT_EQ(job.printAmount, c.amountField) << '"' << c.typed << '"';
    EXPECT_EQ(job.lastStatus, c.amountStatus) << '"' << c.typed << '"';
  }
}

TEST_F(FieldReaderTest, EscAndBackspaceShapeTheEntryBeforeItIsConverted) {
  // Esc drops the "12" and the entry goes on, so "4" is what gets converted. The literal is split
  // because 4 is a hexadecimal digit and would join the \x1b escape.
  device.type(
      "12\x1b"
      "4\r");
  readIntegerField(ctx.console, ctx.job, job.columnCount);
  EXPECT_EQ(job.columnCount, 4);
  EXPECT_EQ(job.lastStatus, Entry::Taken);

  // Backspace takes the "x" away again, leaving "1" to be converted.
  device.type("1x\b\r");
  readAmountField(ctx.console, ctx.job, job.printAmount);
  EXPECT_EQ(job.printAmount, 1);
  EXPECT_EQ(job.lastStatus, Entry::Taken);
}

}  // namespace
}  // namespace vt::test
