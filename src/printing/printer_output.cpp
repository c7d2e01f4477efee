#include "printing/printer_output.h"

#include <cstdint>

#include "app/label_job.h"
#include "files/io_errors.h"

namespace vt {

namespace {

// A name that reaches no target cannot be opened at all.
constexpr int GeneralFailure = 162;

}  // namespace

int printerNumberOf(std::string_view printerName) {
  if (printerName.size() != 4 || printerName.substr(0, 3) != "LPT") return -1;
  const char digit = printerName[3];
  return digit >= '1' && digit <= '3' ? digit - '1' : -1;
}

PrinterFile::PrinterFile(PrinterPorts& printers, std::string_view printerName)
    : target_(printers.target(printerNumberOf(printerName))) {
  line_.reserve(MessageWidth * 10 + LabelEnd.size());
}

bool PrinterFile::open() {
  result_ = target_ ? target_->open() : GeneralFailure;
  return !failed();
}

bool PrinterFile::writeLabelLine(int n, std::string_view text) {
  if (failed()) return false;
  line_.assign(text);
  line_.append(n < MessageLineCount ? LineEnd : LabelEnd);
  result_ = target_->write(line_);
  return !failed();
}

bool PrinterFile::finish(Console& console) {
  if (!failed()) result_ = target_->close();
  if (!failed()) return true;
  if (target_) target_->abandon();
  showIoErrorReport(console, static_cast<uint8_t>(result_));
  return false;
}

}  // namespace vt
