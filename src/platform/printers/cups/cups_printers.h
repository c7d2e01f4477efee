// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/printer_port.h"
#include "core/stall_limit.h"
#include "platform/printers/printing_module.h"

namespace vt {

// The printers the module makes; the rest of the program reaches them through
// PrintingModule.
// `noPaper` is the paper of one that names none of its own (no media-default).
std::unique_ptr<PrinterTarget> makeCupsPrinter(std::string queue, bool implicit, StallLimit limit,
                                               PaperSize noPaper = LetterPaper);
std::unique_ptr<PrinterTarget> makeIppPrinter(std::string uri, StallLimit limit,
                                              PaperSize noPaper = LetterPaper);
std::vector<CupsDestination> enumerateCupsDestinations(std::chrono::milliseconds time);

}  // namespace vt
