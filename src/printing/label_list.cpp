/*
 * Sends a list's labels to a printer, either as rows of text cells or drawn on pages. Both classes
 * take the same calls: open, then add for each label, then finish or abandon. The text side holds
 * labels back until a row is full, since a printer line runs across all the labels of a row. The
 * page side draws each label as it comes and keeps the first failed status, which stops later
 * drawing.
 */
#include "printing/label_list.h"

#include "core/result_codes.h"
#include "printing/page_layout.h"

namespace vt {

LabelRows::LabelRows(PrinterPorts& printers, const LabelJob& layout)
    : output_(printers, layout.printer),
      columnCount_(layout.columnCount),
      startColumn_(layout.startColumn) {
  row_.reserve(static_cast<std::size_t>(columnCount_));
}

Status LabelRows::open() {
  output_.open();
  return output_.status();
}

Status LabelRows::add(const LabelLines& label) {
  if (output_.failed()) return output_.status();
  row_.push_back(label);
  return static_cast<int>(row_.size()) < columnCount_ ? Status() : printRow();
}

Status LabelRows::finish() {
  if (!row_.empty() && !output_.failed()) printRow();
  return output_.finish();
}

void LabelRows::abandon() {
  output_.abandon();
}

Status LabelRows::printRow() {
  for (int n = 1; n <= MessageLineCount; ++n) {
    line_.clear();
    // With startColumn 2, columnCount 3 and one label held, each line is a blank cell, the label's
    // cell and two more blank cells.
    for (int cell = 1; cell < startColumn_; ++cell) appendCell(line_, {});
    for (int cell = 0; cell < columnCount_; ++cell) {
      const auto at = static_cast<std::size_t>(cell);
      const auto line = static_cast<std::size_t>(n - 1);
      appendCell(line_, at < row_.size() ? std::string_view(row_[at][line]) : std::string_view());
    }
    if (!output_.writeLabelLine(n, line_)) break;
  }
  row_.clear();
  return output_.status();
}

// plan_ is a reference, so the caller's plan has to outlive this object.
LabelPages::LabelPages(PrinterPorts& printers, int port, const PrintPlan& plan)
    : plan_(plan),
      job_(printers, port, plan.stock.page),
      fontSize_(labelFontSize(plan.stock, widestLabel())) {}

Status LabelPages::open() {
  result_ = job_.open();
  return result_;
}

Status LabelPages::add(const LabelLines& label) {
  if (!result_.ok()) return result_;
  result_ = drawLabelAt(job_.document(), plan_, fontSize_, labels_++, page_, label);
  return result_;
}

Status LabelPages::finish() {
  if (result_.ok() && page_ >= 0) result_ = job_.document().endPage();
  if (!result_.ok()) {
    job_.abandon();
    return result_;
  }
  result_ = job_.finish();
  return result_;
}

void LabelPages::abandon() {
  job_.abandon();
}

}  // namespace vt
