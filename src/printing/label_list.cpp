#include "printing/label_list.h"

namespace vt {

namespace {

constexpr std::string_view CellGap = "  ";

void appendCell(std::string& line, std::string_view text) {
  const std::size_t start = line.size();
  line.append(text.substr(0, MessageWidth));
  line.resize(start + MessageWidth, ' ');
  line.append(CellGap);
}

}  // namespace

LabelRows::LabelRows(PrinterPorts& printers, const LabelJob& layout)
    : output_(printers, layout.printerPort),
      columnCount_(layout.columnCount),
      startColumn_(layout.startColumn) {
  row_.reserve(static_cast<std::size_t>(columnCount_));
}

int LabelRows::open() {
  output_.open();
  return output_.result();
}

int LabelRows::add(const LabelLines& label) {
  if (output_.failed()) return output_.result();
  row_.push_back(label);
  return static_cast<int>(row_.size()) < columnCount_ ? 0 : printRow();
}

int LabelRows::finish() {
  if (!row_.empty() && !output_.failed()) printRow();
  return output_.finish();
}

void LabelRows::abandon() {
  output_.abandon();
}

int LabelRows::printRow() {
  for (int n = 1; n <= MessageLineCount; ++n) {
    line_.clear();
    for (int cell = 1; cell < startColumn_; ++cell) appendCell(line_, {});
    for (int cell = 0; cell < columnCount_; ++cell) {
      const auto at = static_cast<std::size_t>(cell);
      const auto line = static_cast<std::size_t>(n - 1);
      appendCell(line_, at < row_.size() ? std::string_view(row_[at][line]) : std::string_view());
    }
    if (!output_.writeLabelLine(n, line_)) break;
  }
  row_.clear();
  return output_.result();
}

}  // namespace vt
