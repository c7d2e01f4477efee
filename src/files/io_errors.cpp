#include "files/io_errors.h"

namespace vt {

std::string_view ioErrorMessage(uint8_t) { return "Unknown I/O error type"; }

void showIoErrorReport(Console&, uint8_t) {}

uint8_t checkFileResult(Console& console, TextFile& file) {
  auto code = static_cast<uint8_t>(file.takeResult());
  if (code != 0) showIoErrorReport(console, code);
  return code;
}

}  // namespace vt
