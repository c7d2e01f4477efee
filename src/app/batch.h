#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/label_job.h"
#include "platform/command_line.h"
#include "platform/printer_port.h"
#include "platform/text_file.h"

namespace vt {

constexpr int ExitBadOption = 2;
constexpr int ExitFileError = 3;
constexpr int ExitPrinterCheckFailed = 4;
constexpr int ExitPrintFailed = 5;

// A first argument beginning with "--" asks for an option; any other one is the full
// screen's message file (a file named "--x" is given as "./--x").
bool namesOptions(const std::vector<std::string>& arguments);

enum class BatchAction { ShowHelp, ShowVersion, PrintLabels, PrintTest };

// The options judged by the rules of the settings entry: what to do and the job to do it
// with, or the one-line reason (without the program's name) they are refused.
struct BatchRequest {
  BatchAction action = BatchAction::ShowHelp;
  std::string messageFile;
  LabelJob job;
  std::string refusal;
  bool suggestHelp = false;  // a mistake in the form of the command, not in a value
};
BatchRequest checkBatchOptions(const CommandLineOptions& options);

std::string usageText();
std::string versionText();

using MillisClock = std::function<int64_t()>;

// How far a long run has come, on one terminal line redrawn in place at most a few times a
// second; nothing is drawn before the first interval has passed, so a quick run shows none.
class ProgressLine {
 public:
  static constexpr int64_t IntervalMillis = 250;

  ProgressLine(std::ostream& out, MillisClock clock);
  void update(int32_t printed, int32_t total);
  // Blanks the line when one was drawn and leaves the cursor at its start.
  void remove();

 private:
  std::ostream& out_;
  MillisClock clock_;
  int64_t lastDrawn_;
  std::size_t drawnWidth_ = 0;
};

// Runs with more rows than this show a progress line, when standard error is a terminal.
constexpr int32_t ProgressMinimumRows = 500;

// What a run without the full screen works with.
struct BatchParts {
  PrinterPorts& printers;
  FileLayer& files;
  std::ostream& out;
  std::ostream& errors;
  bool errorsOnTerminal = false;
  MillisClock clock;
};

// --help, --version, --print and --test; returns the exit code.
int runBatch(const CommandLineOptions& options, BatchParts& parts);

}  // namespace vt
