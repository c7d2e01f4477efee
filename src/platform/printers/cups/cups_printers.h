#pragma once

#include <memory>
#include <string>

#include "core/printer_port.h"
#include "core/stall_limit.h"

namespace vt {

// The printers the module makes; the rest of the program reaches them through
// PrintingModule.
std::unique_ptr<PrinterTarget> makeCupsPrinter(std::string queue, bool implicit, StallLimit limit);
std::unique_ptr<PrinterTarget> makeIppPrinter(std::string uri, StallLimit limit);

}  // namespace vt
