// SPDX-License-Identifier: MIT
// Any typed line into the numeric field readers, and any text into convertNumber: the
// number matches one worked out here, the status is one of 0, -1, -2, -3, and the status and
// the stored value follow the readers' rules for the first five characters typed.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "input/number_entry.h"

namespace {

using vt::ConvertedNumber;
using vt::fuzz::FuzzInput;

constexpr vt::KeyEvent Enter{13, 0};

int digitOf(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Blanks, a sign, then decimal digits or "$" and hexadecimal digits to the very end.
ConvertedNumber expectedNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const int base = i < text.size() && text[i] == '$' ? 16 : 10;
  if (base == 16) ++i;
  if (i == text.size()) return {};
  __int128 value = 0;
  for (; i < text.size(); ++i) {
    const int digit = digitOf(text[i], base);
    if (digit < 0) return {};
    value = value * base + digit;
    if (value > (__int128{1} << 40)) value = __int128{1} << 40;  // beyond 32 bits either way
  }
  if (negative) value = -value;
  const __int128 low = std::numeric_limits<int32_t>::min();
  const __int128 high = std::numeric_limits<int32_t>::max();
  return {static_cast<int32_t>(value < low ? low : value > high ? high : value), true};
}

bool fits16(int32_t value) {
  return value >= std::numeric_limits<int16_t>::min() &&
         value <= std::numeric_limits<int16_t>::max();
}

// Runs one reader on the keys and checks it against the rules for the entry those keys type.
void checkReader(const uint8_t* data, std::size_t size, bool amount) {
  FuzzInput forLine(data, size), forReader(data, size);
  vt::fuzz::FuzzDevice lineDevice({80, 25}, forLine, Enter),
      readerDevice({80, 25}, forReader, Enter);
  vt::Console lineConsole({80, 25}, lineDevice), console({80, 25}, readerDevice);
  lineConsole.moveCursor(21, 6);
  console.moveCursor(21, 6);
  const std::string entry = lineConsole.readLine(vt::NumericEntryWidth);
  FUZZ_CHECK(entry.size() <= static_cast<std::size_t>(vt::NumericEntryWidth));

  using vt::EntryStatus;
  int stored = 0;
  int32_t maximum;
  const ConvertedNumber number = expectedNumber(entry);
  int32_t expectedStored = number.value;
  EntryStatus status;
  if (amount) {
    status = vt::readAmountField(console, stored);
    maximum = vt::AmountFieldMaximum;
  } else {
    status = vt::readIntegerField(console, stored);
    maximum = vt::IntegerFieldMaximum;
    if (!fits16(expectedStored)) expectedStored = 0;  // never wraps into 1 to 9
  }
  FUZZ_CHECK(stored == expectedStored);
  if (entry.empty()) {
    FUZZ_CHECK(status == EntryStatus::Empty);
  } else if (entry.size() == 1) {
    FUZZ_CHECK(status == (number.isNumber ? EntryStatus::Taken : EntryStatus::NotANumber));
  } else {
    FUZZ_CHECK(status ==
               (stored < 1 || stored > maximum ? EntryStatus::OutOfRange : EntryStatus::Taken));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ConvertedNumber number = vt::convertNumber(text);
  const ConvertedNumber expected = expectedNumber(text);
  FUZZ_CHECK(number.isNumber == expected.isNumber);
  FUZZ_CHECK(number.value == expected.value);
  FUZZ_CHECK(number.isNumber || number.value == 0);
  checkReader(data, size, false);
  checkReader(data, size, true);
  return 0;
}
