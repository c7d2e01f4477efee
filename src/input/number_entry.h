// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/console.h"

namespace vt {

struct ConvertedNumber {
  int32_t value = 0;  // 0 when the text is no number
  bool isNumber = false;
};

// Leading blanks, an optional sign, then decimal digits or "$" and hexadecimal digits; the
// text must end with its last digit. Values beyond 32 bits saturate at the 32-bit limits, so
// any input is safe.
ConvertedNumber convertNumber(std::string_view text);

// How a numeric field reader judged what was typed.
enum class EntryStatus {
  Taken,       // the acceptance test may still reject the value
  NotANumber,  // one character that is no number
  Empty,
  OutOfRange,  // two or more characters, value outside the range
};

constexpr int NumericEntryWidth = 5;
constexpr int32_t IntegerFieldMaximum = 9;
constexpr int32_t AmountFieldMaximum = 99999;

// What a reader stores for an entry and the status it reports.
struct JudgedEntry {
  int32_t value = 0;
  EntryStatus status = EntryStatus::Empty;
};
// For the 16-bit column fields a number that does not fit 16 bits is stored as 0, so it
// fails every range test instead of wrapping into 1 to 9.
JudgedEntry judgeIntegerEntry(std::string_view entry);
JudgedEntry judgeAmountEntry(std::string_view entry);

// Read up to five characters at the cursor into the field and say how they were judged.
EntryStatus readIntegerField(Console& console, int& field);
EntryStatus readAmountField(Console& console, int& field);

}  // namespace vt
