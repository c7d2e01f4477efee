// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/printer_port.h"
#include "core/stall_limit.h"
#include "platform/printers/printer_values.h"

namespace vt {

class PrinterModules;

// The kinds of printer, a folder each under printers/, each a PrinterTarget made by one of
// these; makePrinterTarget picks the kind a printer value names. A label
// (printerVariableLabel) goes before the reasons a target gives for its value. A step that
// waits for the printer (to take bytes, to answer, to let go of a file) fails once it has
// made no progress for the limit.

// Why pages cannot be drawn, asked before a job of pages opens anything; empty when they can.
using PagesProblem = std::function<std::string()>;

// device/: a path written directly. Without pagesProblem, pages are taken to be drawable.
std::unique_ptr<PrinterTarget> makeDevicePrinter(std::string path, StallLimit limit,
                                                 std::string label = {},
                                                 PagesProblem pagesProblem = {});
// file/: the printer text appended to a file.
std::unique_ptr<PrinterTarget> makeFilePrinter(std::string path, StallLimit limit);
// socket/: a network printer by its address, what follows socket:// (HOST[:PORT]); taken as a
// device is.
std::unique_ptr<PrinterTarget> makeSocketPrinter(std::string value, StallLimit limit,
                                                 std::string label = {},
                                                 PagesProblem pagesProblem = {});
// cups/ and pdf/: a printer of the printing or the pages module, made when it is first used;
// absent, with the reason, when the module cannot be loaded. Its limit is the one the
// modules were made with.
std::unique_ptr<PrinterTarget> makeModulePrinter(std::shared_ptr<PrinterModules> modules,
                                                 PrinterSetting setting, std::string label = {});

std::unique_ptr<PrinterTarget> makePrinterTarget(const PrinterSetting& setting, StallLimit limit,
                                                 std::string label,
                                                 const std::shared_ptr<PrinterModules>& modules);

}  // namespace vt
