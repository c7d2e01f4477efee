#pragma once

#include <memory>
#include <string>

#include "core/printer_port.h"
#include "core/stall_limit.h"

namespace vt {

// LPT1 to LPT3 as the environment (VELLOTAGGER_LPT1 to VELLOTAGGER_LPT3) sets them, each
// giving up a step that makes no progress for the limit.
std::unique_ptr<PrinterPorts> makeSystemPrinterPorts(StallLimit limit);
// The target of pdf:PATH, as a job's one-off printer.
std::unique_ptr<PrinterTarget> makePdfFileTarget(std::string path, StallLimit limit);

}  // namespace vt
