// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/page_preview.h"
#include "platform/printers/pdf/pdf_file_printer.h"

namespace vt {

// A job's page drawn as the PDF's pages are, on an image that chafa turns into what the
// terminal shows: sixel, the kitty or iTerm2 image protocol, or Unicode block symbols. The
// kind is the one asked for, else the one chafa's terminal database finds in the environment
// given (NAME=VALUE), symbols when it finds none. The picture fits the window of the terminal
// on standard output, whose cells are taken to be as large as it says, else 10 by 20 pixels.
std::unique_ptr<PagePreview> makeTerminalPreview(const PreviewRequest& request,
                                                 const std::vector<std::string>& environment,
                                                 PaperChoice paper);

}  // namespace vt
