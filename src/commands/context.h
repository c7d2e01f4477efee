// SPDX-License-Identifier: MIT
#pragma once

#include "core/clock.h"
#include "core/label_job.h"
#include "core/printer_port.h"
#include "core/text_file.h"

namespace vt {

class Console;

// What the commands of the full screen work on: the job and the platform parts behind small
// interfaces. A command that needs only some of them takes those instead.
struct Context {
  LabelJob& job;
  Console& console;
  PrinterPorts& printers;
  FileLayer& files;
  // Paces what a long command shows as it goes; without one it shows nothing.
  MillisClock clock = {};
};

}  // namespace vt
