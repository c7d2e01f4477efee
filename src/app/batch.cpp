#include "app/batch.h"

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string_view>

#include "app/context.h"
#include "app/program.h"
#include "files/io_errors.h"
#include "files/message_files.h"
#include "printing/print_commands.h"
#include "screen/console.h"
#include "screen/fields.h"
#include "screen/main_screen.h"

namespace vt {

namespace {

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

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string messageRow(const Console& console) {
  const int screenRow = console.windowTop() + StatusRow - 1;
  const int screenColumn = console.windowLeft() + StatusColumn - 1;
  return trimmed(console.rowText(screenRow).substr(static_cast<std::size_t>(screenColumn - 1)));
}

// The label sheet, with a progress line for a long run when standard error is a terminal.
PrintOutcome printSheet(Context& ctx, BatchParts& parts) {
  if (!parts.errorsOnTerminal || ctx.job.printAmount <= ProgressMinimumRows)
    return printLabels(ctx);
  ProgressLine progress(parts.errors, parts.clock);
  const PrintOutcome outcome = printLabelsWithProgress(
      ctx, [&progress](int32_t printed, int32_t total) { progress.update(printed, total); });
  progress.remove();
  return outcome;
}

int print(BatchRequest& request, BatchParts& parts) {
  if (request.action == BatchAction::PrintLabels &&
      !loadMessageFile(parts.files, request.messageFile, request.job, parts.errors))
    return ExitFileError;

  OffScreenDevice device;
  Console console(device.screenSize(), device);
  console.setWindow(WorkWindowLeft, WorkWindowTop, WorkWindowRight, WorkWindowBottom);
  RecordingPorts printers(parts.printers);
  Context ctx{request.job, console, printers, parts.files};

  const PrintOutcome outcome =
      request.action == BatchAction::PrintTest ? printTestPattern(ctx) : printSheet(ctx, parts);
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
