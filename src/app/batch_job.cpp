// SPDX-License-Identifier: MIT
#include "app/batch_job.h"

#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <variant>

#include "app/program.h"
#include "app/progress_line.h"
#include "commands/print_messages.h"
#include "core/code_page.h"
#include "core/result_codes.h"
#include "printing/print_job.h"

namespace vt {

namespace {

StatusRows scriptRows(const PlanProblem& problem) {
  const auto* startLabel = std::get_if<StartLabelOnText>(&problem);
  if (!startLabel) return planProblemRows(problem);
  return {std::string(printerNameOf(startLabel->printer)) +
              " gets plain text, which has no start label.",
          startLabel->textOnly ? "A start label needs pages: print with --output FILE.pdf, or on a "
                                 "pdf: printer, or on a device or queue with --stock."
                               : "A start label needs pages: name a stock with --stock."};
}

bool isNamePart(char c) {
  return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The text with each word `name` ("LPT1", not in "VELLOTAGGER_LPT1") replaced by `value`.
std::string renamed(std::string text, std::string_view name, std::string_view value) {
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
    const std::size_t end = at + name.size();
    const bool word =
        (at == 0 || !isNamePart(text[at - 1])) && (end == text.size() || !isNamePart(text[end]));
    if (!word) {
      at = end;
      continue;
    }
    text.replace(at, name.size(), value);
    at += value.size();
  }
  return text;
}

// A job as a script is told of it. A failure of --output is the file's, which the user named;
// the check and the wait speak of the printer.
class BatchJob : public PrintObserver {
 public:
  BatchJob(const BatchRequest& request, const BatchLabels& labels, BatchParts& parts)
      : parts_(parts),
        kind_(labels.labels.kind()),
        printerNumber_(request.job.printer),
        name_(request.job.printerName()),
        printer_(request.printerValue.empty() ? std::string(name_)
                                              : printableText(request.printerValue)),
        subject_(request.output ? *request.output : printer_),
        handedOver_(labels.handedOver),
        input_(labels.input) {}

  void checkFailed(CheckFailure failure, const PrinterProbe& probe) override {
    say(std::string(checkFailureText(failure, kind_)));
    // The reason may quote a printer variable's value or a server's words, control bytes and
    // all.
    if (const std::string detail = checkFailureDetail(probe, printerNumber_); !detail.empty())
      say(printer_ + ": " + printableText(detail));
  }
  // A stock or an offset may come from the command line or a variable, control bytes and all.
  // A printer given by its value is named by it, not by the LPT1 it stands in for.
  void refused(const PlanProblem& problem) override {
    say(renamed(printableText(planProblemText(problem)), name_, printer_));
  }
  void fontReplaced(std::string_view asked, std::string_view used) override {
    say(fontReplacedText(asked, used));
  }
  // A script has no key to stop a job; its signals do.
  bool sent(Progress progress) override {
    if (!parts_.errorsOnTerminal) return true;
    if (progress.total > ProgressMinimumRows)
      line(sendLine_).update(progress.sent, progress.total);
    else if (progress.total == 0 && progress.sent > ProgressMinimumRows)
      line(sendLine_).show(std::string(ProgramName) + ": printed " + std::to_string(progress.sent) +
                           " labels");
    return true;
  }
  void handedOver() override {
    removeProgress();
    handedOverDone_ = true;
    if (handedOver_) handedOver_();
  }
  // One warning for the job, naming the records of a list.
  void charactersMissing(const MissingCharacters& missing, std::string_view codePage) override {
    say(missingWarningText(missing, codePage, input_));
  }
  void waiting(std::string_view state) override {
    if (parts_.errorsOnTerminal)
      line(waitLine_).show(std::string(ProgramName) + ": " + printer_ + ": " +
                           printableText(state));
  }
  void finished(const JobEnd& end) override {
    removeProgress();
    if (end.isFailed()) reportPrintFailure(end.status);
  }
  void removeProgress() {
    if (sendLine_) sendLine_->remove();
    if (waitLine_) waitLine_->remove();
  }

 private:
  void say(const std::string& text) { parts_.errors << ProgramName << ": " << text << "\n"; }
  // The printer's or the server's own words about a failure follow the code's text; after a
  // wait they are the queue's verdict on the job, and come first.
  void reportPrintFailure(const Status& failure) {
    const bool verdict = handedOverDone_;
    if (!verdict) reportIoError(parts_.errors, subject_, failure.code);
    if (!failure.detail.empty())
      say(printableText(subject_) + ": " + printableText(failure.detail));
    if (verdict) reportIoError(parts_.errors, subject_, failure.code);
  }
  ProgressLine& line(std::optional<ProgressLine>& line) {
    if (!line) line.emplace(parts_.errors, parts_.clock);
    return *line;
  }

  BatchParts& parts_;
  JobKind kind_;
  int printerNumber_;
  std::string_view name_;  // LPT1 to LPT3
  std::string printer_;    // the name, or the printer value given in its place
  std::string subject_;
  std::function<void()> handedOver_;
  std::string input_;
  bool handedOverDone_ = false;  // the job left whole; a failure after it is the wait's
  std::optional<ProgressLine> sendLine_;
  std::optional<ProgressLine> waitLine_;
};

}  // namespace

std::string planProblemText(const PlanProblem& problem) {
  const StatusRows rows = scriptRows(problem);
  return rows.detail.empty() ? rows.message : rows.message + " " + rows.detail;
}

std::string missingWarningText(const MissingCharacters& missing, std::string_view codePage,
                               const std::string& input) {
  std::string text = missingCharactersText(missing, codePage);
  const std::vector<int64_t>& places = missing.places();
  if (!places.empty() && places.front() != 0)
    text += std::string(missing.placeCount() == 1 ? ", in the record on line "
                                                  : ", in the records on lines ") +
            numbersNamed(places, missing.placeCount());
  return (input.empty() ? "" : printableText(input) + ": ") + text;
}

PrintRequest printRequestOf(const BatchRequest& request, LabelSource& labels,
                            PrinterTarget* output) {
  const LabelJob& job = request.job;
  return {.labels = labels,
          .layout = {job.columnCount, job.startColumn},
          .fillStockColumns = request.action == BatchAction::PrintList && !request.columnsGiven,
          .printer = job.printer,
          .stock = request.pages.stock,
          .startLabel = request.pages.startLabel,
          .startLabelAsGiven = request.pages.startLabelAsGiven,
          .output = output,
          .wait = request.wait,
          .text = request.text};
}

int runBatchJob(const BatchRequest& request, const BatchLabels& labels, BatchParts& parts) {
  if (request.preview) return runPreview(request, labels, parts);
  const std::unique_ptr<PageFileOutput> output = outputFiles(request, parts);
  if (request.output && !output) {
    reportIoError(parts.errors, *request.output, Result::GeneralFailure);
    return ExitPrintFailed;
  }
  BatchJob job(request, labels, parts);
  PrintRequest print = printRequestOf(request, labels.labels, output ? &output->target() : nullptr);
  if (output) print.renderer = output->renderer();
  switch (runPrintJob(parts.printers, print, job)) {
    case JobResult::Printed:
      return ExitSuccess;
    case JobResult::CheckFailed:
      return ExitPrinterCheckFailed;
    case JobResult::Refused:
      return ExitBadOption;
    case JobResult::LabelsFailed:
      job.removeProgress();
      return labels.failed();
    case JobResult::Cancelled:
    case JobResult::PrintFailed:
      break;
  }
  return ExitPrintFailed;
}

}  // namespace vt
