// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/page_output.h"
#include "core/printer_port.h"
#include "printing/label_sink.h"
#include "printing/print_plan.h"

namespace vt {

// A job's labels as PDF pages on the plan's stock, drawn as they come: the target opened for
// the stock's page size and a document started into it. Label n of the job goes where the
// plan's fill puts it, a new sheet when one is full; the test label stands in the first
// position of a sheet with the outline of every label of it. Every label has the one font
// size given, so that the labels of a job look alike, set in the plan's style; the test page
// names its font and size above the sheet. After a failed step, or abandon(), the target is
// released and nothing more is sent.
class LabelPages : public LabelSink {
 public:
  // The job's name as JobFormat has it.
  LabelPages(PrinterTarget* target, PageRenderer* renderer, PrintPlan plan, double fontSize,
             std::string_view jobName = "labels");
  ~LabelPages() override { abandon(); }
  LabelPages(const LabelPages&) = delete;
  LabelPages& operator=(const LabelPages&) = delete;

  Status open() override;
  Status add(const LabelLines& label) override;
  Status addTestLabel(const LabelLines& label) override;
  // Writes the document out and closes the target.
  Status finish() override;
  void abandon() override;

 private:
  // Label n of the job where the plan puts it, beginning a new page when it falls on another
  // page than the one drawn last.
  Status drawAt(int64_t n, const LabelLines& label);
  PlacedLabel place(int column, int row) const;
  Status drawFontCaption();
  Status finishDocument();
  // The outline of every label of the sheet on the page begun.
  Status outlineSheet();

  PrinterTarget* target_;
  PageRenderer* renderer_;
  PrintPlan plan_;
  double fontSize_;
  std::string jobName_;
  std::unique_ptr<PageDocument> document_;
  bool opened_ = false;
  int64_t labels_ = 0;
  int64_t page_ = -1;  // the page drawn last, -1 before the first
  Status result_;
};

}  // namespace vt
