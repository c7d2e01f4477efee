#pragma once

#include <cstdint>
#include <string_view>

#include "app/context.h"

namespace vt {

// Number of the names LPT1 to LPT3 that reach a present printer, 0 to 3.
uint8_t printerCount(PrinterPorts& printers);
// One fresh status query each: ready means not busy, selected and no I/O error.
bool printerReady(PrinterPorts& printers, uint8_t port);
bool printerOutOfPaper(PrinterPorts& printers, uint8_t port);

// Runs the three printer tests in order and shows the first failure in the message row;
// on success clears that row only.
bool checkPrinter(Context& ctx, std::string_view outOfPaperText);

}  // namespace vt
