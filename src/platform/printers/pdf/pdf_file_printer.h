#pragma once

#include <memory>
#include <string>

#include "core/printer_port.h"
#include "core/stall_limit.h"

namespace vt {

// pdf:PATH: the PDF of each job replaces the file at path once the job is complete, so a
// failed job leaves the old file as it was; a link is followed, a FIFO or a device is
// written in place, one that takes nothing for the limit fails the job, and another user's
// name in a shared folder is refused (FileReplacement). Always ready; takes pages only. Its
// paper is that of the locale named (LC_PAPER's value, or LC_ALL's or LANG's), A4 where it
// names none.
std::unique_ptr<PrinterTarget> makePdfFilePrinter(std::string path, std::string paperLocale,
                                                  StallLimit limit);

}  // namespace vt
