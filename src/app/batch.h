#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/batch_options.h"
#include "app/batch_pages.h"
#include "app/command_line.h"
#include "app/progress_line.h"
#include "core/list_bytes.h"
#include "core/printer_port.h"
#include "core/text_file.h"
#include "printing/page_layout.h"

namespace vt {

// --help or --version could not write its text (standard output full or closed): the
// program failed at what it was asked, as the GNU tools report it.
constexpr int ExitOutputFailed = 1;
// Standard output's reader stopped reading (`--stocks | head`): no failure worth a message,
// and the status a shell gives a command that SIGPIPE ends, 128 + 13.
constexpr int ExitReaderGone = 141;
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
  // Standard input, for a list named "-", opened only for one.
  std::function<std::unique_ptr<ListBytes>()> standardInput = {};
  // Whether writing the second file would replace the first (namesSameFile).
  std::function<bool(const std::string&, const std::string&)> sameFile = {};
};

// --help, --version, --print, --list, --test and --stocks; returns the exit code.
int runBatch(const CommandLineOptions& options, BatchParts& parts);

// Steps the commands share: the messages of a failed file or printer step, of standard
// output and of a refused plan, the printer check with its message on standard error, and
// the wait for a queue.
void reportIoError(std::ostream& errors, std::string_view subject, int code);
// A write to standard output that failed, with the system's reason (errno) where it gave
// one; returns ExitOutputFailed, or quietly ExitReaderGone when the reader went away.
int reportOutputFailure(std::ostream& errors, int error);
// A plan the printer cannot take, in one line.
void reportPlanProblem(std::ostream& errors, const PageProblem& problem);
// The probe of the passed check, or nothing after the check's messages.
std::optional<PrinterProbe> checkBatchPrinter(PrinterPorts& printers, const LabelJob& job,
                                              std::string_view outOfPaperText,
                                              std::ostream& errors);
// What the printer takes and its paper, for a plan before the check.
PrinterProbe probePrinter(PrinterPorts& printers, int printer);
// A failed print or wait, named by --output's file where one was given, else by the printer,
// with the printer's own words; returns ExitPrintFailed.
int reportPrintFailure(const BatchRequest& request, std::ostream& errors, const Status& failure);
// Until the queue reports the job printed, with a progress line when standard error is a
// terminal; Ok, or the status of the job's failure.
Status waitForQueue(PrinterPorts& printers, const LabelJob& job, BatchParts& parts);

}  // namespace vt
