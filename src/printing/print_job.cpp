// SPDX-License-Identifier: MIT
#include "printing/print_job.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "printing/label_pages.h"
#include "printing/label_rows.h"
#include "printing/page_layout.h"
#include "printing/print_plan.h"

namespace vt {

namespace {

// While a job runs, a printer step that waits on the other side asks the observer whether to
// stop, on every target the job may probe; once told to, every later wait of the job stops at
// once, and the job ends cancelled whatever the step that stopped then reports.
class WaitStop {
 public:
  WaitStop(PrinterPorts& printers, PrinterTarget* output, PrintObserver& observer)
      : observer_(observer) {
    for (int printer = 0; printer < PrinterCount; ++printer) ask(printers.target(printer));
    ask(output);
  }
  ~WaitStop() {
    for (PrinterTarget* target : targets_) target->setStopAsked({});
  }
  WaitStop(const WaitStop&) = delete;
  WaitStop& operator=(const WaitStop&) = delete;

  bool asked() const { return asked_; }

 private:
  void ask(PrinterTarget* target) {
    if (!target) return;
    target->setStopAsked([this] { return asked_ = asked_ || observer_.stopWaiting(); });
    targets_.push_back(target);
  }

  PrintObserver& observer_;
  std::vector<PrinterTarget*> targets_;
  bool asked_ = false;
};

// The font size of the job's pages: the one asked for, else the largest that fits as the
// font measures the sizing label.
double fontSizeOf(const PrintPlan& plan, PageRenderer* renderer, const PrintRequest& request) {
  if (plan.fontSize) return *plan.fontSize;
  const LabelLines sizing = request.labels.sizingLabel();
  if (!renderer) return labelFontSize(plan.stock, sizing);
  return labelFontSize(plan.stock, renderer->measure(plan.text.font, sizing));
}

// A font asked for that fontconfig does not have is replaced by the one it finds nearest.
void noteFontReplaced(const PrintPlan& plan, PageRenderer* renderer, PrintObserver& observer) {
  if (!renderer || plan.text.font.empty()) return;
  const FontFound found = renderer->findFont(plan.text.font);
  if (!found.asked) observer.fontReplaced(plan.text.font, found.used);
}

std::unique_ptr<LabelSink> outputOf(const PrintPlan& plan, PrinterTarget* target,
                                    PageRenderer* renderer, const PrintRequest& request) {
  const std::string_view name = request.labels.kind() == JobKind::TestLabel ? "test" : "labels";
  if (!plan.pages) return std::make_unique<LabelRows>(target, request.layout, name, plan.encoder);
  return std::make_unique<LabelPages>(target, renderer, plan, fontSizeOf(plan, renderer, request),
                                      name);
}

// Open, send and finish: how the output ended, or nothing when the labels failed.
std::optional<JobEnd> sendLabels(LabelSink& output, const PrintRequest& request,
                                 PrintObserver& observer) {
  if (Status opened = output.open(); !opened.ok()) {
    output.abandon();
    return JobEnd::after(std::move(opened));
  }
  const SendEnd sent = request.labels.send(
      output, [&observer](Progress progress) { return observer.sent(progress); });
  if (sent.labelsFailed) {
    output.abandon();
    return std::nullopt;
  }
  if (!sent.output.isDone()) {
    output.abandon();
    return sent.output;
  }
  return JobEnd::after(output.finish());
}

// A failed job that the printer may print all the same says so after its own words.
void addLeftBehind(JobEnd& end, const PrinterTarget& target) {
  const std::string left = target.leftBehind();
  if (!end.isFailed() || left.empty()) return;
  std::string& detail = end.status.detail;
  detail += detail.empty() ? left : "; " + left;
}

JobResult resultOf(const JobEnd& end) {
  if (end.isDone()) return JobResult::Printed;
  return end.isCancelled() ? JobResult::Cancelled : JobResult::PrintFailed;
}

}  // namespace

JobResult runPrintJob(PrinterPorts& printers, const PrintRequest& request,
                      PrintObserver& observer) {
  PrinterTarget* target = request.output ? request.output : printers.target(request.printer);
  const WaitStop stop(printers, request.output, observer);
  observer.checking();
  const PrinterCheck check = checkPrinter(printers, request.printer, target);
  if (stop.asked()) {
    observer.finished(JobEnd::cancelled());
    return JobResult::Cancelled;
  }
  if (!check.passed()) {
    observer.checkFailed(*check.failure, check.probe);
    return JobResult::CheckFailed;
  }
  observer.checkPassed();
  const Expected<PrintPlan, PlanProblem> plan = planJob(printers, check.probe, request);
  if (!plan) {
    observer.refused(plan.problem());
    return JobResult::Refused;
  }
  if (!request.labels.start()) return JobResult::LabelsFailed;
  observer.planned(*plan);
  PageRenderer* renderer = request.renderer ? request.renderer : printers.renderer();
  if (plan->pages) noteFontReplaced(*plan, renderer, observer);
  const std::unique_ptr<LabelSink> output = outputOf(*plan, target, renderer, request);
  MissingCharacters missing;
  output->noteMissingIn(&missing);
  const std::optional<JobEnd> sent = sendLabels(*output, request, observer);
  if (!sent) return JobResult::LabelsFailed;
  JobEnd end = *sent;
  addLeftBehind(end, *target);
  if (end.isDone()) observer.handedOver();
  if (end.isDone() && missing.any())
    observer.charactersMissing(missing, plan->pages ? std::string_view() : plan->encoder.name());
  if (end.isDone() && request.wait)
    end = JobEnd::after(target->waitForCompletion(
        [&observer](std::string_view state) { observer.waiting(state); }));
  if (end.isFailed() && stop.asked()) end = JobEnd::cancelled();
  observer.finished(end);
  return resultOf(end);
}

}  // namespace vt
