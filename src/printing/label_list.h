#pragma once

#include <string>
#include <vector>

#include "core/label_job.h"
#include "core/page_output.h"
#include "core/printer_port.h"
#include "printing/page_printing.h"
#include "printing/printer_output.h"

namespace vt {

// Where the labels of a list go, one label's five lines at a time, in the list's order.
class LabelSink {
 public:
  virtual ~LabelSink() = default;
  // Ok, or the status of the step that failed; nothing more goes out after one.
  virtual Status add(const LabelLines& label) = 0;
  // Sends what is left and closes the output: Ok, or the status of the failed step.
  virtual Status finish() = 0;
  // Releases the output without sending anything more, for a list that broke off.
  virtual void abandon() = 0;
};

// The printer text of a list on the sheet layout of the label sheet: each row holds
// columnCount labels from label column startColumn, the columns before it blank; a short
// last row is filled with blank cells.
class LabelRows : public LabelSink {
 public:
  LabelRows(PrinterPorts& printers, const LabelJob& layout);
  // Ok, or the status of the failed open. Whatever it gives, finish() or abandon() ends the
  // output.
  Status open();
  Status add(const LabelLines& label) override;
  Status finish() override;
  void abandon() override;

 private:
  Status printRow();

  PrinterFile output_;
  int columnCount_;
  int startColumn_;
  std::vector<LabelLines> row_;
  std::string line_;
};

// The labels of a list as PDF pages on the plan's stock: label n of the list where the
// sheet printing puts label n of a job, from the start label on, a new sheet when one is
// full. Every label has the font size at which a line of MessageWidth characters fits, so
// that the labels of one list look alike.
class LabelPages : public LabelSink {
 public:
  LabelPages(PrinterPorts& printers, int port, const PrintPlan& plan);
  // Ok, or the status of the failed step. Whatever it gives, finish() or abandon() ends the
  // output.
  Status open();
  Status add(const LabelLines& label) override;
  Status finish() override;
  void abandon() override;

 private:
  const PrintPlan& plan_;
  PageJob job_;
  double fontSize_;
  int64_t labels_ = 0;
  int64_t page_ = -1;
  Status result_;
};

}  // namespace vt
