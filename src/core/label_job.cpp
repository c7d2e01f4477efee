#include "core/label_job.h"

#include <array>

namespace vt {

namespace {
constexpr std::array<std::string_view, PrinterCount> PrinterNames = {"LPT1", "LPT2", "LPT3"};
}  // namespace

std::optional<int16_t> printerPortOf(std::string_view name) {
  std::string upper(name);
  upperCaseLetters(upper);
  for (std::size_t port = 0; port < PrinterNames.size(); ++port)
    if (upper == PrinterNames[port]) return static_cast<int16_t>(port);
  return std::nullopt;
}

std::string_view LabelJob::printerName() const {
  return printerPort >= 0 && printerPort < PrinterCount
             ? PrinterNames[static_cast<std::size_t>(printerPort)]
             : std::string_view();
}

}  // namespace vt
