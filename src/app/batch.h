#pragma once

#include <iosfwd>

#include "app/batch_options.h"
#include "app/batch_pages.h"
#include "app/command_line.h"
#include "app/progress_line.h"
#include "core/printer_port.h"
#include "core/text_file.h"

namespace vt {

// --help or --version could not write its text (standard output full or closed): the
// program failed at what it was asked, as the GNU tools report it.
constexpr int ExitOutputFailed = 1;
constexpr int ExitFileError = 3;
constexpr int ExitPrinterCheckFailed = 4;
constexpr int ExitPrintFailed = 5;

// What a run without the full screen works with.
struct BatchParts {
  PrinterPorts& printers;
  FileLayer& files;
  std::ostream& out;
  std::ostream& errors;
  bool errorsOnTerminal = false;
  MillisClock clock;
  PdfFileMaker pdfFile = {};  // the target of --output
};

// --help, --version, --print, --test and --stocks; returns the exit code.
int runBatch(const CommandLineOptions& options, BatchParts& parts);

}  // namespace vt
