#pragma once

#include "app/label_job.h"
#include "platform/printer_port.h"
#include "platform/text_file.h"
#include "screen/console.h"

namespace vt {

// What every command works on: the job and the platform parts behind small interfaces.
struct Context {
  LabelJob& job;
  Console& console;
  PrinterPorts& printers;
  FileLayer& files;
};

}  // namespace vt
