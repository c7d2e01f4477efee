/*
 * Translates printer names to port numbers and back through one table whose index is the port
 * number, so both directions agree.
 */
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

std::string_view printerNameOf(int port) {
  // The range is tested before the cast, which would turn -1 into a huge index.
  return port >= 0 && port < PrinterCount ? PrinterNames[static_cast<std::size_t>(port)]
                                          : std::string_view();
}

std::string_view LabelJob::printerName() const {
  return printerNameOf(printerPort);
}

}  // namespace vt
