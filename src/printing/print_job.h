// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "core/missing_characters.h"
#include "core/printer_port.h"
#include "core/status.h"
#include "printing/label_source.h"
#include "printing/plan_problems.h"
#include "printing/print_plan.h"
#include "printing/print_request.h"
#include "printing/printer_check.h"

namespace vt {

// What a front end is told as a job goes, to show it its own way: the full screen on its
// status rows, a script on standard error. A job ends with exactly one of checkFailed,
// refused or finished (cancelled, for a check whose wait was given up), or, when its labels
// fail, with none of them: the labels' source has said why.
class PrintObserver {
 public:
  virtual ~PrintObserver() = default;
  // The job's pages are set in `used`, which fontconfig gave for the font asked, a font it
  // does not have.
  virtual void fontReplaced(std::string_view /*asked*/, std::string_view /*used*/) {}
  // Before the printer is asked, which may wait (a CUPS server).
  virtual void checking() {}
  // Asked every so often while a printer step waits on the other side (the check, the open, a
  // block the printer is slow to take): true gives the wait up, and the job ends cancelled.
  virtual bool stopWaiting() { return false; }
  virtual void checkFailed(CheckFailure failure, const PrinterProbe& probe) = 0;
  // The check passed; the printer is opened next, which may wait too.
  virtual void checkPassed() {}
  virtual void refused(const PlanProblem& problem) = 0;
  // The job can be printed as planned; its labels are read next.
  virtual void planned(const PrintPlan& /*plan*/) {}
  // After each row of a sheet or label of a list has gone out; false stops the job, which
  // then ends cancelled.
  virtual bool sent(Progress /*progress*/) { return true; }
  // Everything went out and the output is closed; a wait for the queue may follow.
  virtual void handedOver() {}
  // After handedOver(), when the printer could not print some characters as themselves: the
  // printer text's code page, or empty for pages.
  virtual void charactersMissing(const MissingCharacters& /*missing*/,
                                 std::string_view /*codePage*/) {}
  // While the queue is waited for, what it says of the job ("job 12 processing").
  virtual void waiting(std::string_view /*state*/) {}
  // The end of a job whose printer was opened: printed (and with a wait, reported printed),
  // cancelled, or failed with the status of the step that failed.
  virtual void finished(const JobEnd& end) = 0;
};

// Where a job ended.
enum class JobResult { Printed, Cancelled, CheckFailed, Refused, LabelsFailed, PrintFailed };

// One job in the one order for every kind of job and both front ends: check the printer (one
// probe), plan the pages with its answer, ready the labels, open the printer, send, finish,
// and with request.wait, wait until the queue reports the job printed. A step that fails ends
// the job there; after the open, the printer is released and a CUPS job cancelled.
JobResult runPrintJob(PrinterPorts& printers, const PrintRequest& request, PrintObserver& observer);

}  // namespace vt
