#include "app/batch.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>

#include "app/program.h"
#include "core/result_codes.h"
#include "files/message_files.h"
#include "printing/label_stocks.h"
#include "printing/print_commands.h"
#include "printing/printer_check.h"
#include "printing/stock_listing.h"

namespace vt {

namespace {

void reportIoError(std::ostream& errors, std::string_view subject, int code) {
  const auto c = static_cast<uint8_t>(code & 0xFF);
  errors << ProgramName << ": " << printableText(subject) << ": I/O error " << int{c} << ": "
         << ioErrorMessage(c) << "\n";
}

// Loads the message file; false after the report.
bool loadMessageFile(FileLayer& files, const std::string& name, LabelJob& job,
                     std::ostream& errors) {
  const int code = readMessageFile(files, name, job.lines);
  if (code != 0) reportIoError(errors, name, code);
  return code == 0;
}

// The label sheet, with a progress line for a long run when standard error is a terminal.
int sendSheet(const LabelJob& job, BatchParts& parts) {
  if (!parts.errorsOnTerminal || job.printAmount <= ProgressMinimumRows)
    return sendLabelSheet(parts.printers, job);
  ProgressLine progress(parts.errors, parts.clock);
  const int code = sendLabelSheet(parts.printers, job, [&progress](int32_t printed, int32_t total) {
    progress.update(printed, total);
  });
  progress.remove();
  return code;
}

// The text of --help, --version or --stocks; a failed write is reported, with the system's reason
// where it gave one.
int showText(const std::string& text, BatchParts& parts) {
  errno = 0;
  parts.out << text << std::flush;
  if (parts.out) return ExitSuccess;
  parts.errors << ProgramName << ": cannot write to standard output";
  if (errno != 0) parts.errors << ": " << std::strerror(errno);
  parts.errors << "\n";
  return ExitOutputFailed;
}

int print(BatchRequest& request, BatchParts& parts) {
  const LabelJob& job = request.job;
  const bool test = request.action == BatchAction::PrintTest;
  if (!test && !loadMessageFile(parts.files, request.messageFile, request.job, parts.errors))
    return ExitFileError;

  const Outcome checked = checkPrinterReady(parts.printers, static_cast<uint8_t>(job.printerPort),
                                            test ? TestOutOfPaperText : SheetOutOfPaperText);
  if (!checked.succeeded()) {
    parts.errors << ProgramName << ": " << checked.message << "\n";
    return ExitPrinterCheckFailed;
  }
  const int code = test ? sendTestPattern(parts.printers, job.printerPort) : sendSheet(job, parts);
  if (code == Result::Ok) return ExitSuccess;
  reportIoError(parts.errors, job.printerName(), code);
  return ExitPrintFailed;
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
      return print(request, parts);
  }
}

}  // namespace vt
