#include "app/batch.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>
#include <utility>

#include "app/batch_list.h"
#include "app/program.h"
#include "core/code_page.h"
#include "core/result_codes.h"
#include "files/address_list.h"
#include "files/message_files.h"
#include "printing/label_stocks.h"
#include "printing/page_printing.h"
#include "printing/print_commands.h"
#include "printing/printer_check.h"
#include "printing/stock_listing.h"

namespace vt {

void reportIoError(std::ostream& errors, std::string_view subject, int code) {
  const auto c = static_cast<uint8_t>(code & 0xFF);
  errors << ProgramName << ": " << printableText(subject) << ": I/O error " << int{c} << ": "
         << ioErrorMessage(c) << "\n";
}

int reportOutputFailure(std::ostream& errors, int error) {
  if (error == EPIPE) return ExitReaderGone;
  errors << ProgramName << ": cannot write to standard output";
  if (error != 0) errors << ": " << std::strerror(error);
  errors << "\n";
  return ExitOutputFailed;
}

PrinterProbe probePrinter(PrinterPorts& printers, int printer) {
  PrinterTarget* target = printers.target(printer);
  return target ? target->probe() : PrinterProbe{};
}

// A stock or an offset may come from the command line or a variable, control bytes and all.
void reportPlanProblem(std::ostream& errors, const PageProblem& problem) {
  errors << ProgramName << ": " << printableText(problem.message);
  if (!problem.detail.empty()) errors << " " << printableText(problem.detail);
  errors << "\n";
}

int reportPrintFailure(const BatchRequest& request, std::ostream& errors, const Status& failure) {
  // A failure of --output is the file's, which the user named.
  const std::string_view subject = request.output ? *request.output : request.job.printerName();
  reportIoError(errors, subject, failure.code);
  // The printer's or the server's own words about it, after the code's text.
  if (!failure.detail.empty())
    errors << ProgramName << ": " << printableText(subject) << ": " << printableText(failure.detail)
           << "\n";
  return ExitPrintFailed;
}

// Until the queue reports the job printed, with a progress line when standard error is a
// terminal.
Status waitForQueue(PrinterPorts& printers, const LabelJob& job, BatchParts& parts) {
  PrinterTarget* target = printers.target(job.printer);
  if (!target) return Result::Ok;
  if (!parts.errorsOnTerminal) return target->waitForCompletion({});
  ProgressLine progress(parts.errors, parts.clock);
  const std::string prefix =
      std::string(ProgramName) + ": " + std::string(job.printerName()) + ": ";
  Status waited = target->waitForCompletion(
      [&](std::string_view state) { progress.show(prefix + printableText(state)); });
  progress.remove();
  return waited;
}

std::optional<PrinterProbe> checkBatchPrinter(PrinterPorts& printers, const LabelJob& job,
                                              std::string_view outOfPaperText,
                                              std::ostream& errors) {
  const PrinterCheck check = checkPrinter(printers, job.printer);
  if (check.passed()) return check.probe;
  errors << ProgramName << ": " << checkFailureText(*check.failure, outOfPaperText) << "\n";
  // The reason may quote a printer variable's value, control bytes and all.
  const std::string reason = printableText(check.probe.reason);
  if (!reason.empty()) errors << ProgramName << ": " << job.printerName() << ": " << reason << "\n";
  return std::nullopt;
}

namespace {

// Loads the message file; false after the report.
bool loadMessageFile(FileLayer& files, const std::string& name, LabelJob& job,
                     std::ostream& errors) {
  const int code = readMessageFile(files, name, job.lines);
  if (code != 0) reportIoError(errors, name, code);
  return code == 0;
}

// The label sheet, with a progress line for a long run when standard error is a terminal.
Status sendSheet(PrinterPorts& printers, const LabelJob& job, const PrintPlan& plan,
                 BatchParts& parts) {
  if (!parts.errorsOnTerminal || job.printAmount <= ProgressMinimumRows)
    return sendPlannedSheet(printers, job, plan);
  ProgressLine progress(parts.errors, parts.clock);
  Status sent = sendPlannedSheet(printers, job, plan, [&progress](int32_t printed, int32_t total) {
    progress.update(printed, total);
    return true;  // a script has no key to stop it; its signals do
  });
  progress.remove();
  return sent;
}

// The text of --help, --version or --stocks; a failed write is reported.
int showText(const std::string& text, BatchParts& parts) {
  errno = 0;
  parts.out << text << std::flush;
  if (parts.out) return ExitSuccess;
  return reportOutputFailure(parts.errors, errno);
}

// The printer is checked first and the job planned with its answer; the message file is read
// once the job can be printed.
int print(BatchRequest& request, PrinterPorts& printers, BatchParts& parts) {
  const LabelJob& job = request.job;
  const bool test = request.action == BatchAction::PrintTest;
  const std::optional<PrinterProbe> probe = checkBatchPrinter(
      printers, job, test ? TestOutOfPaperText : SheetOutOfPaperText, parts.errors);
  if (!probe) return ExitPrinterCheckFailed;
  const PrintPlan plan = test ? planTestPage(printers, *probe, job.printer, request.pages)
                              : planLabelSheet(printers, *probe, job, request.pages);
  if (!plan.problem.empty()) {
    reportPlanProblem(parts.errors, plan.problem);
    return ExitBadOption;
  }
  if (!test && !loadMessageFile(parts.files, request.messageFile, request.job, parts.errors))
    return ExitFileError;
  Status sent =
      test ? sendPlannedTest(printers, job.printer, plan) : sendSheet(printers, job, plan, parts);
  if (sent.ok() && request.wait) sent = waitForQueue(printers, job, parts);
  if (sent.ok()) return ExitSuccess;
  return reportPrintFailure(request, parts.errors, sent);
}

// The stocks one a line on standard output, the template files that could not be read on
// standard error.
int listStocks(const std::string& word, BatchParts& parts) {
  std::vector<std::string> warnings;
  const std::vector<LabelStock> templates = parts.printers.templateStocks(warnings);
  for (const std::string& warning : warnings)
    parts.errors << ProgramName << ": " << printableText(warning) << "\n";
  std::string listing;
  for (const std::string& line : stockListing(builtInStocks(), templates, word))
    listing += printableText(line) + "\n";
  return showText(listing, parts);
}

// The file a job reads, and what messages call it; no name for the test label.
std::pair<std::string, const char*> inputOf(const BatchRequest& request) {
  if (request.action == BatchAction::PrintLabels) return {request.messageFile, "message file"};
  if (request.action != BatchAction::PrintList) return {};
  const ListName list = parseListName(request.listFile);
  return {list.standardInput() ? "/dev/stdin" : list.path, "list"};
}

// A PDF written over the file the job reads would leave nothing of it.
bool outputReplacesInput(const BatchRequest& request, BatchParts& parts) {
  const auto [input, called] = inputOf(request);
  if (!request.output || input.empty() || !parts.sameFile ||
      !parts.sameFile(input, *request.output))
    return false;
  parts.errors << ProgramName << ": --output '" << printableText(*request.output) << "' is the "
               << called << " itself; name another file for the PDF\n";
  return true;
}

// --output puts a PDF file in the place of the job's printer.
int printToTarget(BatchRequest& request, BatchParts& parts) {
  if (outputReplacesInput(request, parts)) return ExitBadOption;
  const auto printOn = [&request, &parts](PrinterPorts& printers) {
    return request.action == BatchAction::PrintList ? printAddressList(request, printers, parts)
                                                    : print(request, printers, parts);
  };
  if (!request.output) return printOn(parts.printers);
  OutputPrinterPorts printers(parts.printers, request.job.printer,
                              parts.pdfFile ? parts.pdfFile(*request.output) : nullptr);
  return printOn(printers);
}

}  // namespace

int runBatch(const CommandLineOptions& options, BatchParts& parts) {
  BatchRequest request = checkBatchOptions(options);
  if (!request.refusal.empty()) {
    parts.errors << ProgramName << ": " << request.refusal << "\n";
    if (request.suggestHelp) parts.errors << "Try '" << ProgramName << " --help'.\n";
    return ExitBadOption;
  }
  switch (request.action) {
    case BatchAction::ShowHelp:
      return showText(usageText(), parts);
    case BatchAction::ShowVersion:
      return showText(versionText(), parts);
    case BatchAction::ListStocks:
      return listStocks(request.stockWord, parts);
    default:
      return printToTarget(request, parts);
  }
}

}  // namespace vt
