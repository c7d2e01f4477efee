// SPDX-License-Identifier: MIT
#include "core/label_job.h"

#include <array>

namespace vt {

namespace {
// Translates between printer numbers and device names through one table indexed by printer number,
// so "lpt2" gives 1 and 1 gives "LPT2".
constexpr std::array<std::string_view, PrinterCount> PrinterNames = {"LPT1", "LPT2", "LPT3"};
}  // namespace

std::optional<int> printerNumberOf(std::string_view name) {
  std::string upper(name);
  upperCaseLetters(upper);
  for (int printer = 0; printer < PrinterCount; ++printer)
    if (upper == PrinterNames[static_cast<std::size_t>(printer)]) return printer;
  return std::nullopt;
}

std::string_view printerNameOf(int printer) {
  // The range is tested before the table is indexed, so -1 or 3 gives an empty view.
  return printer >= 0 && printer < PrinterCount ? PrinterNames[static_cast<std::size_t>(printer)]
                                                : std::string_view();
}

std::string_view LabelJob::printerName() const {
  return printerNameOf(printer);
}

}  // namespace vt
