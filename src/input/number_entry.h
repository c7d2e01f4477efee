#pragma once

#include <cstdint>
#include <string_view>

#include "core/label_job.h"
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

// The result of a numeric field reader, kept in lastStatus.
using EntryStatus = int16_t;
namespace Entry {
constexpr EntryStatus Taken = 0;        // the acceptance test may still reject the value
constexpr EntryStatus NotANumber = -1;  // one character that is no number
constexpr EntryStatus Empty = -2;
constexpr EntryStatus OutOfRange = -3;  // two or more characters, value outside the range
}  // namespace Entry

constexpr int NumericEntryWidth = 5;
constexpr int32_t IntegerFieldMaximum = 9;
constexpr int32_t AmountFieldMaximum = 99999;

// What a reader stores for an entry and the status it reports.
struct JudgedEntry {
  int32_t value = 0;
  EntryStatus status = Entry::Empty;
};
// For the 16-bit column fields a number that does not fit 16 bits is stored as 0, so it
// fails every range test instead of wrapping into 1 to 9.
JudgedEntry judgeIntegerEntry(std::string_view entry);
JudgedEntry judgeAmountEntry(std::string_view entry);

// Read up to five characters at the cursor into the field and set lastStatus.
void readIntegerField(Console& console, LabelJob& job, int16_t& field);
void readAmountField(Console& console, LabelJob& job, int32_t& field);

}  // namespace vt
