#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text_file.h"
#include "screen/console.h"

namespace vt {

// The text for a file result code; codes without a row get "Unknown I/O error type".
std::string_view ioErrorMessage(uint8_t code);

// Writes the two-row I/O error report for a nonzero code, with a bell.
void showIoErrorReport(Console& console, uint8_t code);

// Fetches the file's pending result code, reports it when nonzero, and returns it.
uint8_t checkFileResult(Console& console, TextFile& file);

}  // namespace vt
