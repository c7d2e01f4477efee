// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/label_job.h"
#include "core/printer_port.h"
#include "printing/label_source.h"
#include "printing/print_job.h"
#include "support/status_printing.h"

namespace vt::test {

// An observer that keeps what a job told it; onSent answers the progress (going on by
// default).
struct RecordingObserver : PrintObserver {
  void checkFailed(CheckFailure failure, const PrinterProbe& probe) override {
    checkFailure = failure;
    reason = probe.reason;
  }
  void refused(const PlanProblem& problem) override { refusal = problem; }
  bool sent(Progress progress) override {
    told.push_back(progress);
    return onSent ? onSent(progress) : true;
  }
  void waiting(std::string_view state) override { states.emplace_back(state); }
  void finished(const JobEnd& jobEnd) override { end = jobEnd; }

  std::function<bool(Progress)> onSent;
  std::optional<CheckFailure> checkFailure;
  std::string reason;
  std::optional<PlanProblem> refusal;
  std::vector<Progress> told;
  std::vector<std::string> states;
  std::optional<JobEnd> end;
};

// The labels of a list, given in advance.
class GivenLabels : public LabelSource {
 public:
  explicit GivenLabels(std::vector<LabelLines> labels) : labels_(std::move(labels)) {}
  JobKind kind() const override { return JobKind::List; }
  SendEnd send(LabelSink& sink, const ProgressCheck& progress) override {
    int64_t sent = 0;
    for (const LabelLines& label : labels_) {
      if (Status added = sink.add(label); !added.ok()) return {JobEnd::after(std::move(added))};
      if (progress && !progress({++sent, 0})) return {JobEnd::cancelled()};
    }
    return {};
  }

 private:
  std::vector<LabelLines> labels_;
};

// How a job that reached its printer ended; a job that ended before it fails the test.
inline JobEnd endOf(const RecordingObserver& observer) {
  if (!observer.end) ADD_FAILURE() << "the job ended before the printer was opened";
  return observer.end.value_or(JobEnd::after(Result::GeneralFailure));
}

// The job's sheet on its printer, as the full screen prints it, its progress answered by
// onSent.
inline JobEnd printSheet(PrinterPorts& printers, const LabelJob& job,
                         std::function<bool(Progress)> onSent = {}) {
  SheetLabels sheet(job.lines, job.columnCount, job.printAmount);
  RecordingObserver observer;
  observer.onSent = std::move(onSent);
  runPrintJob(
      printers,
      {.labels = sheet, .layout = {job.columnCount, job.startColumn}, .printer = job.printer},
      observer);
  return endOf(observer);
}

// The test label on a printer.
inline JobEnd printTestLabel(PrinterPorts& printers, int printer = 0) {
  TestLabel label;
  RecordingObserver observer;
  runPrintJob(printers, {.labels = label, .printer = printer}, observer);
  return endOf(observer);
}

}  // namespace vt::test
