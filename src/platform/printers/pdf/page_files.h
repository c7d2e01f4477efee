// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "core/page_files.h"
#include "core/stall_limit.h"
#include "platform/printers/pdf/pdf_file_printer.h"

namespace vt {

// --output's file or files by their format: PDF and PostScript replace the one file once the
// job is complete, as pdf:PATH does (a folder, "DIR/", gets a new PDF each job); SVG and PNG
// write a file for each page (labels-1.png, ...), each replaced when its page is drawn, so a
// job that fails keeps the pages it finished; "-" writes the PDF to standard output as it is
// made.
std::unique_ptr<PageFileOutput> makePageFileOutput(const PageFileRequest& request,
                                                   PaperChoice paper, StallLimit limit);

}  // namespace vt
