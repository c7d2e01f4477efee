// SPDX-License-Identifier: MIT
#include "input/number_entry.h"

#include <limits>
#include <string>

namespace vt {

namespace {

// Accumulating in 64 bits and stopping just past the 32-bit range keeps long digit strings
// from overflowing.
constexpr int64_t MagnitudeCeiling = int64_t{1} << 32;

// Returns -1 for a character that is no digit in the chosen base; convertNumber then refuses the
// whole text rather than keeping the digits before it.
int digitValue(char c, bool hexadecimal) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hexadecimal) return -1;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The clamp runs in 64 bits before the narrowing, so 4294967296 becomes 2147483647 and its
// negative -2147483648 instead of wrapping.
int32_t saturate(int64_t value) {
  constexpr int64_t low = std::numeric_limits<int32_t>::min();
  constexpr int64_t high = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value < low ? low : value > high ? high : value);
}

bool fitsSixteenBits(int32_t value) {
  return value >= std::numeric_limits<int16_t>::min() &&
         value <= std::numeric_limits<int16_t>::max();
}

// A single character is judged only as number or not; a longer entry by its stored value.
EntryStatus entryStatus(std::string_view entry, bool isNumber, int32_t storedValue,
                        int32_t maximum) {
  if (entry.empty()) return EntryStatus::Empty;
  // Length decides before range does: "0" is Taken although it is below 1, while "ab", stored as
  // 0, is OutOfRange and not NotANumber.
  if (entry.size() == 1) return isNumber ? EntryStatus::Taken : EntryStatus::NotANumber;
  if (storedValue < 1 || storedValue > maximum) return EntryStatus::OutOfRange;
  return EntryStatus::Taken;
}

}  // namespace

// For " -$1F" the blank, the sign and the "$" are stepped over in that order, then 1 * 16 + 15
// gives 31 and the result is -31. A blank after the digits makes the text no number.
ConvertedNumber convertNumber(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return {};
  bool negative = text[at] == '-';
  if (text[at] == '+' || text[at] == '-') ++at;
  bool hexadecimal = at < text.size() && text[at] == '$';
  if (hexadecimal) ++at;
  // A sign or "$" with no digit behind it is no number.
  if (at == text.size()) return {};
  int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    int digit = digitValue(text[at], hexadecimal);
    if (digit < 0) return {};
    magnitude = magnitude * (hexadecimal ? 16 : 10) + digit;
    // Capping on every digit bounds the next product at 16 times the ceiling, and the capped value
    // still lies beyond both 32-bit limits.
    if (magnitude > MagnitudeCeiling) magnitude = MagnitudeCeiling;
  }
  return {saturate(negative ? -magnitude : magnitude), true};
}

JudgedEntry judgeIntegerEntry(std::string_view entry) {
  ConvertedNumber number = convertNumber(entry);
  // "40000" is stored as 0 and so reported OutOfRange; "12" is kept as 12 but gets the same
  // status.
  int32_t stored = fitsSixteenBits(number.value) ? number.value : 0;
  return {stored, entryStatus(entry, number.isNumber, stored, IntegerFieldMaximum)};
}

JudgedEntry judgeAmountEntry(std::string_view entry) {
  ConvertedNumber number = convertNumber(entry);
  return {number.value, entryStatus(entry, number.isNumber, number.value, AmountFieldMaximum)};
}

// The field is overwritten even when the entry is refused, so callers must test the value
// afterwards.
EntryStatus readIntegerField(Console& console, int& field) {
  const JudgedEntry judged = judgeIntegerEntry(console.readLine(NumericEntryWidth));
  field = judged.value;
  return judged.status;
}

EntryStatus readAmountField(Console& console, int& field) {
  const JudgedEntry judged = judgeAmountEntry(console.readLine(NumericEntryWidth));
  field = judged.value;
  return judged.status;
}

}  // namespace vt
