#pragma once

#include <string>
#include <string_view>

#include "core/printer_port.h"

namespace vt {

// A cell of the printer text: a label line padded with blanks or cut to MessageWidth, then
// the two blanks between cells.
void appendCell(std::string& line, std::string_view text);

// The printer output of one print command, bound to the target of a printer number. The
// first failed step stops it: nothing more is sent and finish() returns its code.
class PrinterFile {
 public:
  PrinterFile(PrinterPorts& printers, int port);
  PrinterFile(const PrinterFile&) = delete;
  PrinterFile& operator=(const PrinterFile&) = delete;

  bool open();
  // Line n (1 to 5) of a label: lines 1 to 4 end with a line end, line 5 with a label end.
  // Returns false once the output has failed.
  bool writeLabelLine(int n, std::string_view text);
  // Closes the output, or after a failure releases the target instead. Returns Ok when
  // everything was sent, else the status of the failed step.
  Status finish();
  // Releases the target without sending anything more, in place of finish().
  void abandon();
  bool failed() const { return !status_.ok(); }
  const Status& status() const { return status_; }

 private:
  PrinterTarget* target_;
  std::string line_;
  Status status_;
};

}  // namespace vt
