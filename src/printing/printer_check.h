#pragma once

#include <cstdint>
#include <string_view>

#include "core/label_job.h"
#include "core/outcome.h"
#include "core/printer_port.h"
#include "screen/console.h"

namespace vt {

// Number of the names LPT1 to LPT3 that reach a present printer, 0 to 3.
int printerCount(PrinterPorts& printers);
// One fresh status query each: ready means not busy, selected and no I/O error.
bool printerReady(PrinterPorts& printers, int port);
bool printerOutOfPaper(PrinterPorts& printers, int port);

// Runs the three printer tests in order; refused with the message of the first that fails.
Outcome checkPrinterReady(PrinterPorts& printers, int port, std::string_view outOfPaperText);
// The same for the job's printer, shown on the message row; on success clears that row only.
Outcome checkPrinter(Console& console, PrinterPorts& printers, const LabelJob& job,
                     std::string_view outOfPaperText);

}  // namespace vt
