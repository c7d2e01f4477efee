// SPDX-License-Identifier: MIT
#include "printing/label_rows.h"

#include "core/result_codes.h"

namespace vt {

namespace {

std::string_view lineEnd(int n) {
  return n < MessageLineCount ? LineEnd : LabelEnd;
}

// A printer line of a row: blank cells up to the start column, then a cell for each of the
// layout's columns (from 0) with the text textOf gives it.
template <typename TextOf>
void buildRowLine(std::string& line, const SheetLayout& layout, TextOf textOf) {
  line.clear();
  for (int cell = 1; cell < layout.startColumn; ++cell) appendCell(line, {});
  for (int column = 0; column < layout.columnCount; ++column) appendCell(line, textOf(column));
}

}  // namespace

void appendCell(std::string& line, std::string_view text) {
  const std::size_t start = line.size();
  line.append(text.substr(0, MessageWidth));
  line.resize(start + MessageWidth, ' ');
  line.append("  ");
}

LabelRows::LabelRows(PrinterTarget* target, SheetLayout layout, std::string_view jobName)
    : target_(target), layout_(layout), jobName_(jobName) {
  row_.reserve(static_cast<std::size_t>(layout_.columnCount));
  line_.reserve(MessageWidth * 10 + LabelEnd.size());
}

Status LabelRows::open() {
  status_ = target_ ? target_->open({JobFormat::Kind::Text, {}, jobName_})
                    : Status(Result::GeneralFailure);
  return status_;
}

Status LabelRows::add(const LabelLines& label) {
  if (!status_.ok()) return status_;
  row_.push_back(label);
  return static_cast<int>(row_.size()) < layout_.columnCount ? Status() : printRow();
}

Status LabelRows::addRow(const LabelLines& label, int copies) {
  if (!row_.empty() || copies != layout_.columnCount) return LabelSink::addRow(label, copies);
  if (!status_.ok()) return status_;
  if (!prepared_ || label != preparedLabel_) prepareRow(label);
  for (const std::string& line : preparedRow_) {
    status_ = target_->write(line);
    if (!status_.ok()) break;
  }
  return status_;
}

Status LabelRows::addTestLabel(const LabelLines& label) {
  for (int n = 1; n <= MessageLineCount && status_.ok(); ++n) {
    line_.assign(label[static_cast<std::size_t>(n - 1)]);
    sendLine(n);
  }
  return status_;
}

Status LabelRows::finish() {
  if (!row_.empty() && status_.ok()) printRow();
  if (status_.ok()) status_ = target_->close();
  if (!status_.ok() && target_) target_->abandon();
  return status_;
}

void LabelRows::abandon() {
  if (target_) target_->abandon();
}

Status LabelRows::printRow() {
  for (int n = 1; n <= MessageLineCount && status_.ok(); ++n) {
    const auto line = static_cast<std::size_t>(n - 1);
    buildRowLine(line_, layout_, [this, line](int column) {
      const auto at = static_cast<std::size_t>(column);
      return at < row_.size() ? std::string_view(row_[at][line]) : std::string_view();
    });
    sendLine(n);
  }
  row_.clear();
  return status_;
}

Status LabelRows::sendLine(int n) {
  line_.append(lineEnd(n));
  status_ = target_->write(line_);
  return status_;
}

void LabelRows::prepareRow(const LabelLines& label) {
  for (int n = 1; n <= MessageLineCount; ++n) {
    const std::string& text = label[static_cast<std::size_t>(n - 1)];
    std::string& line = preparedRow_[static_cast<std::size_t>(n - 1)];
    buildRowLine(line, layout_, [&text](int) { return std::string_view(text); });
    line.append(lineEnd(n));
  }
  preparedLabel_ = label;
  prepared_ = true;
}

}  // namespace vt
