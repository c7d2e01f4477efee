// SPDX-License-Identifier: MIT
#include "printing/label_rows.h"

#include "core/result_codes.h"

namespace vt {

namespace {

std::string_view lineEnd(int n) {
  return n < MessageLineCount ? LineEnd : LabelEnd;
}

void appendBlankCells(std::string& line, int cells) {
  for (int cell = 0; cell < cells; ++cell) line.append(MessageWidth + 2, ' ');
}

}  // namespace

void appendCell(std::string& line, std::string_view text, const TextEncoder& encoder,
                MissingCharacters* missing) {
  std::size_t filled = 0;
  encoder.append(line, encoder.cut(text, MessageWidth, filled), missing);
  // filled is the width the text takes up, which must not exceed MessageWidth + 2 or the unsigned
  // subtraction would wrap. A text that fills 5 is followed by MessageWidth - 3 blanks.
  line.append(MessageWidth - filled + 2, ' ');
}

LabelRows::LabelRows(PrinterTarget* target, SheetLayout layout, std::string_view jobName,
                     TextEncoder encoder)
    : target_(target), layout_(layout), jobName_(jobName), encoder_(std::move(encoder)) {
  for (std::string& line : row_) line.reserve(MessageWidth * 10 + LabelEnd.size());
}

Status LabelRows::open() {
  status_ = target_ ? target_->open({JobFormat::Kind::Text, {}, jobName_})
                    : Status(Result::GeneralFailure);
  return status_;
}

Status LabelRows::add(const LabelLines& label) {
  if (!status_.ok()) return status_;
  for (std::size_t n = 0; n < row_.size(); ++n) {
    std::string& line = row_[n];
    // The first label of a row clears what the row before left in the buffers, then sets the blank
    // cells ahead of startColumn: a startColumn of 3 gives two.
    if (labelsInRow_ == 0) {
      line.clear();
      appendBlankCells(line, layout_.startColumn - 1);
    }
    appendCell(line, label[n], encoder_, missing());
  }
  return ++labelsInRow_ < layout_.columnCount ? Status() : printRow();
}

Status LabelRows::addRow(const LabelLines& label, int copies) {
  // A prepared row goes out whole, so it serves only when no labels wait in row_ and the copies
  // fill the columns exactly. Otherwise the base class adds the label copy by copy.
  if (labelsInRow_ != 0 || copies != layout_.columnCount) return LabelSink::addRow(label, copies);
  if (!status_.ok()) return status_;
  if ((!prepared_ || label != preparedLabel_) && !prepareRow(label))
    return LabelSink::addRow(label, copies);
  for (const std::string& line : preparedRow_) {
    status_ = target_->write(line);
    if (!status_.ok()) break;
  }
  return status_;
}

Status LabelRows::addTestLabel(const LabelLines& label) {
  for (int n = 1; n <= MessageLineCount && status_.ok(); ++n) {
    line_.clear();
    encoder_.append(line_, label[static_cast<std::size_t>(n - 1)], missing());
    sendLine(n);
  }
  return status_;
}

Status LabelRows::finish() {
  if (labelsInRow_ != 0 && status_.ok()) printRow();
  if (status_.ok()) status_ = target_->close();
  // A failure at an earlier step or in close() itself releases the target, and status_ still tells
  // the cause.
  if (!status_.ok() && target_) target_->abandon();
  return status_;
}

void LabelRows::abandon() {
  if (target_) target_->abandon();
}

Status LabelRows::printRow() {
  for (int n = 1; n <= MessageLineCount && status_.ok(); ++n) {
    // The swap takes the text without copying it and leaves old text in row_; add() clears that,
    // because labelsInRow_ goes back to 0 below.
    line_.swap(row_[static_cast<std::size_t>(n - 1)]);
    // With 3 columns and one label held, two blank cells complete the row.
    appendBlankCells(line_, layout_.columnCount - labelsInRow_);
    sendLine(n);
  }
  labelsInRow_ = 0;
  return status_;
}

Status LabelRows::sendLine(int n) {
  line_.append(lineEnd(n));
  status_ = target_->write(line_);
  return status_;
}

bool LabelRows::prepareRow(const LabelLines& label) {
  // Once a label has lacked a character, preparable_ stays false, so later rows are added copy by
  // copy without another trial.
  if (!preparable_) return false;
  // A local record, so the trial notes nothing in the job's own; add() then notes the characters
  // for each copy.
  MissingCharacters lacked;
  for (int n = 1; n <= MessageLineCount; ++n) {
    const std::string& text = label[static_cast<std::size_t>(n - 1)];
    std::string& line = preparedRow_[static_cast<std::size_t>(n - 1)];
    line.clear();
    appendBlankCells(line, layout_.startColumn - 1);
    for (int column = 0; column < layout_.columnCount; ++column)
      appendCell(line, text, encoder_, &lacked);
    line.append(lineEnd(n));
  }
  preparable_ = !lacked.any();
  preparedLabel_ = label;
  prepared_ = preparable_;
  return preparable_;
}

}  // namespace vt
