// SPDX-License-Identifier: MIT
#include "commands/print_commands.h"

#include <string>
#include <string_view>
#include <vector>

#include "commands/print_messages.h"
#include "commands/print_progress.h"
#include "core/code_page.h"
#include "printing/print_job.h"
#include "screen/status_area.h"

namespace vt {

namespace {

Outcome showCheckFailure(Console& console, CheckFailure failure, const PrinterProbe& probe,
                         JobKind kind, int printer) {
  const std::string_view message = checkFailureText(failure, kind);
  showStatus(console, message);
  // Why the printer is missing or not ready (its module, its value, its queue's state, its
  // server), cut to the detail row so that it cannot run into the frame.
  if (const std::string detail = checkFailureDetail(probe, printer); !detail.empty())
    showStatusDetail(console, detail);
  return Outcome::refused(std::string(message));
}

Outcome showJobEnd(Console& console, const JobEnd& end) {
  if (!end.isCancelled()) return reportResult(console, end.status.code);
  showStatus(console, PrintCancelledText);
  return Outcome::refused(std::string(PrintCancelledText));
}

// A job as the full screen shows it. The check may wait (a CUPS server is asked), and so may
// opening the printer, so the terminal is brought up to date before each.
class ScreenJob : public PrintObserver {
 public:
  ScreenJob(Context& ctx, JobKind kind)
      : console_(ctx.console),
        kind_(kind),
        printer_(ctx.job.printer),
        progress_(ctx.console, ctx.clock) {}

  void checking() override { console_.flush(); }
  // A printer or a server that is slow to answer holds the screen still: Esc gives it up.
  bool stopWaiting() override { return progress_.stopAsked(); }
  void checkFailed(CheckFailure failure, const PrinterProbe& probe) override {
    outcome_ = showCheckFailure(console_, failure, probe, kind_, printer_);
  }
  // The cleared message row stands before the printer is opened.
  void checkPassed() override {
    clearStatusMessage(console_);
    console_.flush();
  }
  void refused(const PlanProblem& problem) override {
    outcome_ = showPlanProblem(console_, planProblemRows(problem));
  }
  bool sent(Progress progress) override {
    return progress_.rowPrinted(progress.sent, progress.total);
  }
  // Shown once the job has ended, on the detail row, in the screen's code page.
  void fontReplaced(std::string_view asked, std::string_view used) override {
    // The row is short: the words of a script's warning would be cut.
    notes_.push_back("font '" + printableText(asked) + "' not installed, pages in " +
                     printableText(used));
  }
  void charactersMissing(const MissingCharacters& missing, std::string_view codePage) override {
    notes_.push_back(missingCharactersText(missing, codePage, true));
  }
  void finished(const JobEnd& end) override {
    progress_.finish();
    outcome_ = showJobEnd(console_, end);
    std::string detail;
    for (const std::string& note : notes_) detail += (detail.empty() ? "" : "; ") + note;
    if (end.isDone() && !detail.empty()) showStatusDetail(console_, detail);
  }
  const Outcome& outcome() const { return outcome_; }

 private:
  Console& console_;
  JobKind kind_;
  int printer_;
  PrintProgress progress_;
  Outcome outcome_;
  std::vector<std::string> notes_;
};

Outcome printOnScreen(Context& ctx, LabelSource& labels) {
  const PrintRequest request{
      .labels = labels, .layout = layoutOf(ctx.job), .printer = ctx.job.printer};
  ScreenJob job(ctx, labels.kind());
  runPrintJob(ctx.printers, request, job);
  return job.outcome();
}

}  // namespace

Outcome printTestPattern(Context& ctx) {
  TestLabel label;
  return printOnScreen(ctx, label);
}

Outcome printLabels(Context& ctx) {
  SheetLabels sheet(ctx.job.lines, ctx.job.columnCount, ctx.job.printAmount);
  return printOnScreen(ctx, sheet);
}

SheetLayout layoutOf(const LabelJob& job) {
  return {job.columnCount, job.startColumn};
}

Outcome checkPrinter(Context& ctx, JobKind kind) {
  const PrinterCheck check =
      checkPrinter(ctx.printers, ctx.job.printer, ctx.printers.target(ctx.job.printer));
  if (!check.passed())
    return showCheckFailure(ctx.console, *check.failure, check.probe, kind, ctx.job.printer);
  clearStatusMessage(ctx.console);
  return {};
}

Outcome showPlanProblem(Console& console, const StatusRows& rows) {
  std::string_view message = rows.message;
  std::string_view detail = rows.detail;
  if (const std::size_t clause = message.find("; ");
      detail.empty() && clause != std::string_view::npos) {
    detail = message.substr(clause + 2);
    message = message.substr(0, clause);
  }
  showStatusText(console, message);
  showStatusDetail(console, detail);
  return Outcome::refused(rows.message);
}

}  // namespace vt
