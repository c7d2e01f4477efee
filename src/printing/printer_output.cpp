/*
 * Pads label text into cells and writes labels line by line to a printer target, where open()
 * comes first, then the lines, then finish() or abandon().
 */
#include "printing/printer_output.h"

#include "core/label_job.h"
#include "core/result_codes.h"

namespace vt {

void appendCell(std::string& line, std::string_view text) {
  const std::size_t start = line.size();
  line.append(text.substr(0, MessageWidth));
  // The size counts from start, so cells already in the line stay as they are.
  line.resize(start + MessageWidth, ' ');
  line.append("  ");
}

PrinterFile::PrinterFile(PrinterPorts& printers, int port) : target_(printers.target(port)) {
  line_.reserve(MessageWidth * 10 + LabelEnd.size());
}

bool PrinterFile::open() {
  // A name that reaches no target cannot be opened at all.
  status_ = target_ ? target_->open(JobFormat{}) : Status(Result::GeneralFailure);
  return !failed();
}

bool PrinterFile::writeLabelLine(int n, std::string_view text) {
  if (failed()) return false;
  line_.assign(text);
  line_.append(n < MessageLineCount ? LineEnd : LabelEnd);
  // After open() the target is not null here, since opening without one fails.
  status_ = target_->write(line_);
  return !failed();
}

Status PrinterFile::finish() {
  if (!failed()) status_ = target_->close();
  // Tested again because close() may just have failed.
  if (failed() && target_) target_->abandon();
  return status_;
}

void PrinterFile::abandon() {
  if (target_) target_->abandon();
}

}  // namespace vt
