#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/context.h"
#include "core/label_job.h"
#include "core/outcome.h"
#include "core/printer_port.h"
#include "printing/page_layout.h"
#include "printing/print_commands.h"

namespace vt {

// What a run from a script adds to one job.
struct PageRequest {
  std::optional<std::string> stock;    // in place of the printer's own stock
  int startLabel = 1;                  // the first label of a partly used first sheet
  std::string startLabelAsGiven = {};  // for messages, as written
};

// How a job reaches its printer: PDF pages on a label stock, or the plain printer text.
// A printer with a stock gets pages, and so does one that takes nothing but pages (on the
// default stock of its paper); any other gets the text.
struct PrintPlan {
  bool pages = false;
  LabelStock stock;
  PageOffset offset;
  SheetFill fill;
  PageProblem problem;  // why the job cannot be printed as asked
};
// The printer's probe tells what it takes and its paper.
PrintPlan planLabelSheet(PrinterPorts& printers, const PrinterProbe& probe, const LabelJob& job,
                         const PageRequest& request = {});
PrintPlan planTestPage(PrinterPorts& printers, const PrinterProbe& probe, int port,
                       const PageRequest& request = {});

// The output of a plan after a passed printer check: Ok, or the status of the step that
// failed, after which nothing more was sent.
Status sendPlannedSheet(PrinterPorts& printers, const LabelJob& job, const PrintPlan& plan,
                        const RowProgress& progress = {});
Status sendPlannedTest(PrinterPorts& printers, int port, const PrintPlan& plan);

// One PDF job drawn as it goes: the printer's target opened for the page size and a
// document started into it; finish() writes the document out and closes the target. After a
// failed step, or abandon(), the target is released and nothing more is sent.
class PageJob {
 public:
  PageJob(PrinterPorts& printers, int port, PaperSize page);
  ~PageJob() { abandon(); }
  PageJob(const PageJob&) = delete;
  PageJob& operator=(const PageJob&) = delete;

  // Ok, or the status of the failed step; then only abandon() is left to do.
  Status open();
  // The document of an open job.
  PageDocument& document() { return *document_; }
  Status finish();
  void abandon();

 private:
  PrinterTarget* target_;
  PageRenderer* renderer_;
  PaperSize page_;
  std::unique_ptr<PageDocument> document_;
  bool opened_ = false;
};

// Draws label n of a job where the plan puts it, beginning a new page when it falls on
// another page than page, the page drawn last (-1 before the first).
Status drawLabelAt(PageDocument& document, const PrintPlan& plan, double fontSize, int64_t n,
                   int64_t& page, const LabelLines& lines);

// A refused plan on the status rows.
Outcome showPageProblem(Console& console, const PageProblem& problem);

}  // namespace vt
