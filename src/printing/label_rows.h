// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/label_job.h"
#include "core/printer_port.h"
#include "printing/label_sink.h"
#include "printing/print_request.h"

namespace vt {

// A cell of the printer text: a label line padded with blanks or cut to MessageWidth, then
// the two blanks between cells.
void appendCell(std::string& line, std::string_view text);

// The printer text of a job on its sheet layout: each row holds columnCount labels from label
// column startColumn, the columns before it blank; a short last row is filled with blank
// cells. Every printer line goes to the target in one write, its line end included: lines 1
// to 4 of a label end with LineEnd, line 5 with LabelEnd. The test label's lines go out as
// they stand, without cells.
class LabelRows : public LabelSink {
 public:
  // A target of nullptr, a name that reaches nothing, cannot be opened at all.
  // The job's name as JobFormat has it.
  LabelRows(PrinterTarget* target, SheetLayout layout, std::string_view jobName = "labels");
  Status open() override;
  Status add(const LabelLines& label) override;
  // Every row of a sheet is the same, so its printer lines are built once.
  Status addRow(const LabelLines& label, int copies) override;
  Status addTestLabel(const LabelLines& label) override;
  Status finish() override;
  void abandon() override;

 private:
  Status printRow();
  // Sends line_, line n of a label, with its line end.
  Status sendLine(int n);
  void prepareRow(const LabelLines& label);

  PrinterTarget* target_;
  SheetLayout layout_;
  std::string jobName_;
  std::vector<LabelLines> row_;
  std::string line_;
  LabelLines preparedLabel_;
  std::array<std::string, MessageLineCount> preparedRow_;
  bool prepared_ = false;
  Status status_;
};

}  // namespace vt
