// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/batch_options.h"
#include "app/command_line.h"
#include "core/printer_port.h"

namespace vt {

// --stock, --start-label, --output and the text options put into the request; the reason
// they are refused, or empty.
std::string applyPageOptions(const CommandLineOptions& options, BatchRequest& request);
// --font, --font-size, --align and --valign; the reason they are refused, or empty.
std::string applyTextOptions(const CommandLineOptions& options, TextChoice& text);

// Makes the target of pdf:PATH.
using PdfFileMaker = std::function<std::unique_ptr<PrinterTarget>(std::string path)>;

}  // namespace vt
