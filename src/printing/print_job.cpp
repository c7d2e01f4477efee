#include "printing/print_job.h"

#include <memory>
#include <optional>
#include <utility>

#include "printing/label_pages.h"
#include "printing/label_rows.h"
#include "printing/page_layout.h"
#include "printing/print_plan.h"

namespace vt {

namespace {

std::unique_ptr<LabelSink> outputOf(const PrintPlan& plan, PrinterTarget* target,
                                    PageRenderer* renderer, const PrintRequest& request) {
  const std::string_view name = request.labels.kind() == JobKind::TestLabel ? "test" : "labels";
  if (!plan.pages) return std::make_unique<LabelRows>(target, request.layout, name);
  const double fontSize = labelFontSize(plan.stock, request.labels.sizingLabel());
  return std::make_unique<LabelPages>(target, renderer, plan, fontSize, name);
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

JobResult resultOf(const JobEnd& end) {
  if (end.isDone()) return JobResult::Printed;
  return end.isCancelled() ? JobResult::Cancelled : JobResult::PrintFailed;
}

}  // namespace

JobResult runPrintJob(PrinterPorts& printers, const PrintRequest& request,
                      PrintObserver& observer) {
  PrinterTarget* target = request.output ? request.output : printers.target(request.printer);
  observer.checking();
  const PrinterCheck check = checkPrinter(printers, request.printer, target);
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
  const std::unique_ptr<LabelSink> output = outputOf(*plan, target, printers.renderer(), request);
  const std::optional<JobEnd> sent = sendLabels(*output, request, observer);
  if (!sent) return JobResult::LabelsFailed;
  JobEnd end = *sent;
  if (end.isDone()) observer.handedOver();
  if (end.isDone() && request.wait)
    end = JobEnd::after(target->waitForCompletion(
        [&observer](std::string_view state) { observer.waiting(state); }));
  observer.finished(end);
  return resultOf(end);
}

}  // namespace vt
