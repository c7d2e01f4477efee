/*
 * Takes a file's pending result as one byte and reports it when nonzero.
 */
#include "files/io_errors.h"

#include "screen/status_area.h"

namespace vt {

uint8_t checkFileResult(Console& console, TextFile& file) {
  const auto code = static_cast<uint8_t>(file.takeResult() & 0xFF);
  if (code != 0) showIoErrorReport(console, code);
  return code;
}

}  // namespace vt
