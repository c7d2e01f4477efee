// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/printer_port.h"
#include "core/stall_limit.h"

namespace vt {

// pdf:DIR/ (a folder, with the slash): each job's PDF is a new file there, named after the job
// ("labels" or "test"), the date and the time (labels-2027-01-01-153012.pdf, then
// labels-2027-01-01-153012-2.pdf for the next one in the same second), never replacing one; a
// failed job leaves none. Not ready where there is no such folder.
// pdf:PATH: the PDF of each job replaces the file at path once the job is complete, so a
// failed job leaves the old file as it was; a link is followed, a FIFO or a device is
// written in place, one that takes nothing for the limit fails the job, and another user's
// name in a shared folder is refused (FileReplacement). Always ready; takes pages only. Its
// paper is the default paper of the environment's PAPERSIZE, the system's paper setting and
// the locale (defaultPaper).
struct PaperChoice {
  std::optional<std::string> paperSize;  // PAPERSIZE
  std::string paperLocale;
};
std::unique_ptr<PrinterTarget> makePdfFilePrinter(std::string path, PaperChoice paper,
                                                  StallLimit limit);

}  // namespace vt
