// SPDX-License-Identifier: MIT
#pragma once

#include "core/text_file.h"
#include "screen/console.h"

namespace vt {

// Fetches the file's pending result code, shows the I/O error report when it is nonzero, and
// returns it.
int checkFileResult(Console& console, TextFile& file);

}  // namespace vt
