// SPDX-License-Identifier: MIT
#include "commands/io_errors.h"

#include "screen/status_area.h"

namespace vt {

// Keeps the result's low byte, 0 to 255, so the report and the caller see the same code.
int checkFileResult(Console& console, TextFile& file) {
  const int code = file.takeResult() & 0xFF;
  if (code != 0) showIoErrorReport(console, code);
  return code;
}

}  // namespace vt
