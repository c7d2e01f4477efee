#include "app/batch.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/context.h"
#include "app/program.h"
#include "files/io_errors.h"
#include "files/message_files.h"
#include "input/settings_entry.h"
#include "printing/print_commands.h"
#include "screen/console.h"
#include "screen/fields.h"
#include "screen/main_screen.h"

namespace vt {

namespace {

using Fault = CommandLineOptions::Fault;

constexpr std::string_view ProgramName = "vellotagger";
constexpr int ColumnSumMaximum = 10;

// Arguments are echoed in messages; a control byte in one must not reach a terminal.
std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return out;
}

std::string quoted(std::string_view text) {
  return "'" + printable(text) + "'";
}

BatchRequest refused(std::string reason, bool suggestHelp = false) {
  BatchRequest request;
  request.refusal = std::move(reason);
  request.suggestHelp = suggestHelp;
  return request;
}

std::string faultText(const CommandLineOptions& options) {
  const std::string option = quoted(options.faultyOption);
  switch (options.fault) {
    case Fault::MissingValue:
      return "option " + option + " needs a value";
    case Fault::UnexpectedValue:
      return "option " + option + " takes no value";
    default:
      return "unrecognized option " + option;
  }
}

// Why the options do not form one of the two print commands; empty when they do.
std::string formProblem(const CommandLineOptions& options) {
  const bool labels = options.printFile.has_value();
  if (labels && options.test) return "--print and --test cannot be given together";
  if (!labels && !options.test) return "nothing to print: give --print FILE or --test";
  if (!options.operands.empty()) return "unexpected argument " + quoted(options.operands.front());
  // The test label stands alone at the left edge; a layout given with it is a mistake.
  if (options.test && (options.columns || options.startColumn || options.rows))
    return "--columns, --start-column and --rows do not apply to --test";
  if (labels && options.printFile->empty()) return "--print needs the name of a message file";
  return {};
}

struct NumericOption {
  const char* name;
  NumericSetting setting;
  const std::optional<std::string>& value;
};

// The screen keeps the first five typed characters; a script's longer value is refused
// whole, so "123456" never prints as 12345 rows. A single "0", which the screen asks for
// again without a word, gets the out-of-range text.
std::string_view numericProblem(NumericSetting setting, const std::string& value, int32_t& number) {
  if (value.size() > NumericEntryWidth) return entryMessage(setting, Entry::OutOfRange);
  const LabelJob startValues;  // each value alone, against the other settings' start values
  const NumericVerdict verdict = checkNumericEntry(setting, value, startValues);
  if (verdict.accepted) {
    number = verdict.value;
    return {};
  }
  return verdict.message.empty() ? entryMessage(setting, Entry::OutOfRange) : verdict.message;
}

std::string applyNumeric(const NumericOption& option, LabelJob& job) {
  if (!option.value) return {};
  int32_t number = 0;
  const std::string_view problem = numericProblem(option.setting, *option.value, number);
  if (!problem.empty())
    return std::string("--") + option.name + " " + quoted(*option.value) + ": " +
           std::string(problem);
  switch (option.setting) {
    case NumericSetting::ColumnCount:
      job.columnCount = static_cast<int16_t>(number);
      break;
    case NumericSetting::StartColumn:
      job.startColumn = static_cast<int16_t>(number);
      break;
    case NumericSetting::PrintAmount:
      job.printAmount = number;
      break;
  }
  return {};
}

// The screen takes the first four characters; a longer name ("LPT1:") is refused here.
std::string applyPrinter(const std::optional<std::string>& value, LabelJob& job) {
  if (!value) return {};
  const std::optional<int16_t> port =
      value->size() <= PrinterNameWidth ? printerPortOf(*value) : std::nullopt;
  if (!port)
    return "--printer " + quoted(*value) + ": " + std::string(PrinterOutOfRangeMessage) + " " +
           std::string(PrinterHintMessage);
  job.printerName = *value;
  upperCaseLetters(job.printerName);
  job.printerPort = *port;
  return {};
}

std::string applySettings(const CommandLineOptions& options, LabelJob& job) {
  const NumericOption numeric[] = {
      {"columns", NumericSetting::ColumnCount, options.columns},
      {"start-column", NumericSetting::StartColumn, options.startColumn},
      {"rows", NumericSetting::PrintAmount, options.rows},
  };
  for (const NumericOption& option : numeric) {
    std::string problem = applyNumeric(option, job);
    if (!problem.empty()) return problem;
  }
  if (!columnsFit(job.columnCount, job.startColumn))
    return "--columns " + std::to_string(job.columnCount) + " and --start-column " +
           std::to_string(job.startColumn) + ": columns and starting column together are at most " +
           std::to_string(ColumnSumMaximum) + ".";
  return applyPrinter(options.printer, job);
}

// Draws nothing and has no keyboard: the print commands write their messages into the
// console's status rows, from which they are passed on to standard error.
class OffScreenDevice : public ConsoleDevice {
 public:
  ScreenSize screenSize() override { return {80, 25}; }
  void enterFullScreen() override {}
  void passThrough(std::string_view) override {}
  KeyEvent waitKey(const Console&) override { return {}; }
  void bell() override {}
  void setBreakCheck(bool) override {}
};

// Passes every step on to the real target and keeps the code of the first failed one, so a
// failed run can be reported in one line.
class RecordingTarget : public PrinterTarget {
 public:
  RecordingTarget(PrinterTarget& inner, int& failure) : inner_(inner), failure_(failure) {}
  bool present() override { return inner_.present(); }
  uint8_t status() override { return inner_.status(); }
  int open() override { return record(inner_.open()); }
  int write(std::string_view bytes) override { return record(inner_.write(bytes)); }
  int close() override { return record(inner_.close()); }
  void abandon() override { inner_.abandon(); }

 private:
  int record(int result) {
    if (result != 0 && failure_ == 0) failure_ = result;
    return result;
  }
  PrinterTarget& inner_;
  int& failure_;
};

class RecordingPorts : public PrinterPorts {
 public:
  explicit RecordingPorts(PrinterPorts& inner) : inner_(inner) {}
  PrinterTarget* target(int port) override {
    PrinterTarget* real = inner_.target(port);
    if (!real) return nullptr;
    auto& wrapper = wrappers_[static_cast<std::size_t>(port)];
    if (!wrapper) wrapper = std::make_unique<RecordingTarget>(*real, failure);
    return wrapper.get();
  }
  int failure = 0;

 private:
  PrinterPorts& inner_;
  std::array<std::unique_ptr<RecordingTarget>, 3> wrappers_;
};

// A name that reaches no target fails to open with this code.
constexpr int GeneralFailure = 162;

void reportIoError(std::ostream& errors, std::string_view subject, int code) {
  const auto c = static_cast<uint8_t>(code & 0xFF);
  errors << ProgramName << ": " << printable(subject) << ": I/O error " << int{c} << ": "
         << ioErrorMessage(c) << "\n";
}

// The file steps of a load, without its prompt and screen; false after the report.
bool readMessageFile(FileLayer& files, const std::string& name, LabelJob& job,
                     std::ostream& errors) {
  std::unique_ptr<TextFile> file = files.newTextFile();
  file->bind(name);
  int code = file->takeResult();
  if (code == 0) {
    file->openForReading();
    code = file->takeResult();
  }
  if (code == 0) {
    job.lines = readMessageLines(*file);
    file->close();
    code = file->takeResult();
  }
  if (code != 0) reportIoError(errors, name, code);
  return code == 0;
}

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string messageRow(const Console& console) {
  const int screenRow = console.windowTop() + StatusRow - 1;
  const int screenColumn = console.windowLeft() + StatusColumn - 1;
  return trimmed(console.rowText(screenRow).substr(static_cast<std::size_t>(screenColumn - 1)));
}

int print(BatchRequest& request, BatchParts& parts) {
  if (request.action == BatchAction::PrintLabels &&
      !readMessageFile(parts.files, request.messageFile, request.job, parts.errors))
    return ExitFileError;

  OffScreenDevice device;
  Console console(device.screenSize(), device);
  console.setWindow(WorkWindowLeft, WorkWindowTop, WorkWindowRight, WorkWindowBottom);
  RecordingPorts printers(parts.printers);
  Context ctx{request.job, console, printers, parts.files};

  PrintOutcome outcome;
  if (request.action == BatchAction::PrintTest) {
    outcome = printTestPattern(ctx);
  } else {
    const bool showProgress =
        parts.errorsOnTerminal && request.job.printAmount > ProgressMinimumRows;
    ProgressLine progress(parts.errors, parts.clock);
    RowProgress onRow;
    if (showProgress)
      onRow = [&progress](int32_t printed, int32_t total) { progress.update(printed, total); };
    outcome = printLabelsWithProgress(ctx, onRow);
    progress.remove();
  }
  switch (outcome) {
    case PrintOutcome::Printed:
      return ExitSuccess;
    case PrintOutcome::CheckFailed:
      parts.errors << ProgramName << ": " << messageRow(console) << "\n";
      return ExitPrinterCheckFailed;
    case PrintOutcome::OutputFailed:
      break;
  }
  reportIoError(parts.errors, request.job.printerName,
                printers.failure ? printers.failure : GeneralFailure);
  return ExitPrintFailed;
}

}  // namespace

bool namesOptions(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments.front().starts_with("--");
}

BatchRequest checkBatchOptions(const CommandLineOptions& options) {
  if (options.fault != Fault::None) return refused(faultText(options), true);
  BatchRequest request;
  if (options.help) return request;
  if (options.version) {
    request.action = BatchAction::ShowVersion;
    return request;
  }
  if (std::string problem = formProblem(options); !problem.empty())
    return refused(std::move(problem), true);
  request.action = options.test ? BatchAction::PrintTest : BatchAction::PrintLabels;
  if (options.printFile) request.messageFile = *options.printFile;
  initLabelJob(request.job, nullptr);
  if (std::string problem = applySettings(options, request.job); !problem.empty())
    return refused(std::move(problem));
  return request;
}

std::string usageText() {
  return R"(Usage: vellotagger [MESSAGE-FILE]
       vellotagger --print MESSAGE-FILE [--columns N] [--start-column N]
                   [--rows N] [--printer LPTn]
       vellotagger --test [--printer LPTn]
       vellotagger --help | --version

Without options, compose and print mailing labels on the full screen (a terminal
of at least 80 columns and 25 rows), loading MESSAGE-FILE at start if one is
named. A message file whose name begins with "--" is given as ./--name.

Printing from a script, without the full screen:
  --print FILE       print the label sheet of the five lines in FILE
  --test             print the alignment test label
  --columns N        labels side by side, 1 to 9 (default 1)
  --start-column N   label column in which printing begins, 1 to 9 (default 1);
                     columns and starting column together at most 10
  --rows N           rows of labels to print, 1 to 99999 (default 1)
  --printer LPTn     LPT1, LPT2 or LPT3 (default LPT1); VELLOTAGGER_LPT1 to
                     VELLOTAGGER_LPT3 say where each name leads
  --help             show this text
  --version          show the version

Exit status: 0 printed (or quit), 1 the full screen could not start, 2 bad
option or value, 3 message file error, 4 printer check failed, 5 printing
failed. See vellotagger(1).
)";
}

std::string versionText() {
  return std::string(ProgramName) + " " + VELLOTAGGER_VERSION + "\n";
}

ProgressLine::ProgressLine(std::ostream& out, MillisClock clock)
    : out_(out), clock_(std::move(clock)), lastDrawn_(clock_ ? clock_() : 0) {}

void ProgressLine::update(int32_t printed, int32_t total) {
  if (!clock_) return;
  const int64_t now = clock_();
  if (now - lastDrawn_ < IntervalMillis) return;
  lastDrawn_ = now;
  const std::string text = std::string(ProgramName) + ": printed " + std::to_string(printed) +
                           " of " + std::to_string(total) + " rows";
  // Blanks cover what a longer earlier text left.
  const std::size_t width = std::max(text.size(), drawnWidth_);
  out_ << '\r' << text << std::string(width - text.size(), ' ') << std::flush;
  drawnWidth_ = width;
}

void ProgressLine::remove() {
  if (drawnWidth_ == 0) return;
  out_ << '\r' << std::string(drawnWidth_, ' ') << '\r' << std::flush;
  drawnWidth_ = 0;
}

int runBatch(const CommandLineOptions& options, BatchParts& parts) {
  BatchRequest request = checkBatchOptions(options);
  if (!request.refusal.empty()) {
    parts.errors << ProgramName << ": " << request.refusal << "\n";
    if (request.suggestHelp) parts.errors << "Try '" << ProgramName << " --help'.\n";
    return ExitBadOption;
  }
  switch (request.action) {
    case BatchAction::ShowHelp:
      parts.out << usageText() << std::flush;
      return ExitSuccess;
    case BatchAction::ShowVersion:
      parts.out << versionText() << std::flush;
      return ExitSuccess;
    default:
      return print(request, parts);
  }
}

}  // namespace vt
