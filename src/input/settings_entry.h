// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "core/label_job.h"
#include "input/number_entry.h"
#include "screen/console.h"

namespace vt {

enum class NumericSetting { ColumnCount, StartColumn, PrintAmount };

// The rules of the settings, free of the screen so a batch mode can apply them too.

// The message row text for a reader's status; empty for a taken entry.
std::string_view entryMessage(NumericSetting setting, EntryStatus status);
constexpr int MaximumColumnSum = 10;
// Both column settings within 1 to 9 and together at most MaximumColumnSum.
bool columnsFit(int columnCount, int startColumn);
bool amountFits(int32_t amount);

// One typed numeric entry judged as the screen entry judges it, the other settings taken
// from job: what the field would hold, the status, its message and whether it is accepted.
struct NumericVerdict {
  int32_t value = 0;
  EntryStatus status = EntryStatus::Empty;
  std::string_view message;
  bool accepted = false;
};
NumericVerdict checkNumericEntry(NumericSetting setting, std::string_view entry,
                                 const LabelJob& job);

// The two rows of a refused printer name.
constexpr std::string_view PrinterOutOfRangeMessage = "Your input is out of RANGE.";
constexpr std::string_view PrinterHintMessage = "You must input either LPT1, LPT2, or LPT3.";

// Each asks on its own field row until the value is acceptable, or the keys end, then redraws
// the fields.
void enterColumnCount(Console& console, LabelJob& job);
void enterStartColumn(Console& console, LabelJob& job);
void enterPrintAmount(Console& console, LabelJob& job);
void enterPrinterPort(Console& console, LabelJob& job);

}  // namespace vt
