// SPDX-License-Identifier: MIT
#include "app/batch.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>
#include <utility>

#include "app/batch_dry_run.h"
#include "app/batch_job.h"
#include "app/batch_list.h"
#include "app/program.h"
#include "core/code_page.h"
#include "core/result_codes.h"
#include "files/address_list.h"
#include "files/message_files.h"
#include "printing/label_source.h"
#include "printing/label_stocks.h"
#include "printing/stock_listing.h"

namespace vt {

// Carries out a command line that needs no screen and turns the outcome into an exit code.
// runBatch refuses bad options first, then either writes a text through showText or passes the job
// to printJob. printJob checks the output before a message file is read, then sends a list to
// printAddressList and a message file or the test label to printLabels. There a message file's dry
// run goes to dryRunSheet, and the rest to runBatchJob. Texts go to parts.out and messages to
// parts.errors, so the two never mix.
void reportIoError(std::ostream& errors, std::string_view subject, int code) {
  // Only the low byte is shown and looked up, so a code of 258 is reported as 2.
  const int shown = code & 0xFF;
  errors << ProgramName << ": " << printableText(subject) << ": I/O error " << shown << ": "
         << ioErrorMessage(shown) << "\n";
}

// The plural is made by adding an "s", so the thing must be a singular noun that allows it: 1
// gives "1 line", 0 gives "0 lines".
std::string counted(int64_t count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// The numbers may be only the first few of count. {2, 5, 7} with a count of 3 gives "2, 5 and 7";
// with a count of 9 it gives "2, 5, 7 and 6 more", as "and" is then kept for the remainder.
std::string numbersNamed(const std::vector<int64_t>& numbers, int64_t count) {
  std::string text;
  const auto named = static_cast<int64_t>(numbers.size());
  for (std::size_t at = 0; at < numbers.size(); ++at) {
    const bool last = at + 1 == numbers.size() && named == count;
    text += at == 0 ? "" : last ? " and " : ", ";
    text += std::to_string(numbers[at]);
  }
  if (named < count) text += " and " + std::to_string(count - named) + " more";
  return text;
}

void warnCutLines(std::ostream& errors, std::string_view subject, int64_t count,
                  const std::string& where) {
  errors << ProgramName << ": " << printableText(subject) << ": " << counted(count, "line")
         << " longer than " << MessageWidth << " characters cut, in " << where << "\n";
}

// The error is an errno value, or 0 when no reason is known. EPIPE gets an exit code but no
// message, since the reader has simply stopped reading.
int reportOutputFailure(std::ostream& errors, int error) {
  if (error == EPIPE) return ExitReaderGone;
  errors << ProgramName << ": cannot write to standard output";
  if (error != 0) errors << ": " << std::strerror(error);
  errors << "\n";
  return ExitOutputFailed;
}

namespace {

// "-" names standard input, as for --list.
constexpr std::string_view StandardInputName = "-";

// The file a message file's name leads to.
std::string fileOf(const std::string& name) {
  return name == StandardInputName ? "/dev/stdin" : name;
}

// The label sheet of a message file, which is read once the job can be printed.
class MessageFileSheet : public SheetLabels {
 public:
  // The base class starts with empty lines; start() fills them in, so it has to run before labels
  // are sent.
  MessageFileSheet(const BatchRequest& request, BatchParts& parts)
      : SheetLabels({}, request.job.columnCount, request.job.printAmount),
        name_(request.messageFile),
        parts_(parts) {}

  std::optional<FileIdentity> inputFile() const override {
    return parts_.fileIdentity ? parts_.fileIdentity(fileOf(name_)) : std::nullopt;
  }

  bool start() override {
    const int code = read();
    // The lines are set even after a failed read; it is the false returned below that tells the
    // caller not to go on.
    setLabel(read_.lines);
    if (code != 0) reportIoError(parts_.errors, shownName(), code);
    return code == 0;
  }

  // The end of a dry run's text, as a list's.
  std::string summary(int64_t labels) const {
    int64_t cut = 0;
    for (const bool lineCut : read_.cut) cut += lineCut;
    return counted(labels, "label") + ", " + counted(cut, "line") + " cut, " +
           counted(static_cast<int64_t>(read_.lacking), "character") + " replaced";
  }

  // Once the labels went out, as --list warns.
  void warnAboutChanges() const {
    if (read_.lacking > 0)
      parts_.errors << ProgramName << ": " << shownName() << ": "
                    << lackingCharactersText(read_.lacking) << "\n";
    std::vector<int64_t> cut;
    for (std::size_t n = 0; n < read_.cut.size(); ++n)
      if (read_.cut[n]) cut.push_back(static_cast<int64_t>(n + 1));
    if (cut.empty()) return;
    const auto count = static_cast<int64_t>(cut.size());
    warnCutLines(parts_.errors, shownName(), count,
                 (count == 1 ? "line " : "lines ") + numbersNamed(cut, count));
  }

  std::string shownName() const {
    return fromStandardInput() ? "standard input" : printableText(name_);
  }

 private:
  bool fromStandardInput() const { return name_ == StandardInputName; }
  int read() {
    if (!fromStandardInput()) return readMessageFile(parts_.files, name_, read_);
    const std::unique_ptr<ListBytes> input =
        parts_.standardInput ? parts_.standardInput() : nullptr;
    // A missing standardInput function and one that returns null end alike, with the code for a
    // file not open for reading.
    if (!input) return Result::NotOpenForReading;
    return readMessageStream(*input, read_);
  }

  // A reference into the request, which must therefore outlive this sheet.
  const std::string& name_;
  BatchParts& parts_;
  MessageLines read_;
};

// The label sheet on standard output, once, with the span of labels it would fill.
int dryRunSheet(const BatchRequest& request, MessageFileSheet& sheet, BatchParts& parts) {
  // The plan comes before start(), so a refused job exits without reading the message file.
  const std::optional<PrintPlan> plan = planDryRun(request, sheet, parts);
  if (!plan) return ExitBadOption;
  if (!sheet.start()) return ExitFileError;
  LabelBlocks blocks(parts.out, *plan, printRequestOf(request, sheet, nullptr).layout);
  blocks.showIn(parts.textLocale);
  sheet.send(blocks, {});
  // A failed write returns here, before the warnings about cut lines and replaced characters.
  if (!blocks.finishWith(sheet.summary(blocks.count())).ok())
    return reportOutputFailure(parts.errors, blocks.error());
  sheet.warnAboutChanges();
  return ExitSuccess;
}

// --print and --test.
int printLabels(const BatchRequest& request, BatchParts& parts) {
  const auto fileFailed = [] { return ExitFileError; };
  if (request.action == BatchAction::PrintTest) {
    TestLabel label;
    return runBatchJob(request, {label, fileFailed}, parts);
  }
  // The job's callback holds this sheet by reference, so it has to live until runBatchJob returns.
  MessageFileSheet sheet(request, parts);
  if (request.dryRun) return dryRunSheet(request, sheet, parts);
  return runBatchJob(request,
                     {sheet, fileFailed, [&sheet] { sheet.warnAboutChanges(); }, sheet.shownName()},
                     parts);
}

// The text of --help, --version or --stocks; a failed write is reported.
int showText(const std::string& text, BatchParts& parts) {
  // Cleared so that an error left by some earlier call is not given as the reason; the flush makes
  // a failed write show before the exit code is chosen.
  errno = 0;
  parts.out << text << std::flush;
  if (parts.out) return ExitSuccess;
  return reportOutputFailure(parts.errors, errno);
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
  if (request.action == BatchAction::PrintLabels)
    return {fileOf(request.messageFile), "message file"};
  if (request.action != BatchAction::PrintList) return {};
  // The name is compared without its format prefix: "csv:people.txt" stands for the file
  // people.txt.
  const ListName list = parseListName(request.listFile);
  return {list.standardInput() ? "/dev/stdin" : list.path, "list"};
}

// A PDF written over the file the job reads would leave nothing of it.
bool outputReplacesInput(const BatchRequest& request, BatchParts& parts) {
  const auto [input, called] = inputOf(request);
  // The test label has no input name, and "-" as output is no file, so neither can clash.
  if (!request.output || *request.output == "-" || input.empty() || !parts.sameFile ||
      !parts.sameFile(input, *request.output))
    return false;
  parts.errors << ProgramName << ": --output '" << printableText(*request.output) << "' is the "
               << called << " itself; name another file for the PDF\n";
  return true;
}

int printJob(const BatchRequest& request, BatchParts& parts) {
  if (outputReplacesInput(request, parts)) return ExitBadOption;
  if (const std::string problem = outputProblem(request, parts); !problem.empty()) {
    parts.errors << ProgramName << ": " << problem << "\n";
    return ExitBadOption;
  }
  return request.action == BatchAction::PrintList ? printAddressList(request, parts)
                                                  : printLabels(request, parts);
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
    case BatchAction::ShowSettings:
      return showText(parts.settingsListing, parts);
    case BatchAction::ListPrinters:
      return showText(parts.printerListing ? parts.printerListing() : std::string(), parts);
    case BatchAction::ListStocks:
      return listStocks(request.stockWord, parts);
    // Everything that prints ends up here. A new action without a case of its own would too, and
    // printLabels would take it for a message file job.
    default:
      return printJob(request, parts);
  }
}

}  // namespace vt
