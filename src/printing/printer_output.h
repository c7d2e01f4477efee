#pragma once

#include <string>
#include <string_view>

#include "platform/printer_port.h"
#include "screen/console.h"

namespace vt {

constexpr std::string_view LineEnd = "\r\n";
// The extra line feed leaves one empty printer line below every label.
constexpr std::string_view LabelEnd = "\n\r\n";

// The printer number 0 to 2 of a device name "LPT1" to "LPT3", or -1.
int printerNumberOf(std::string_view printerName);

// The printer output of one print command, bound to the target behind a device name. The
// first failed step stops it: nothing more is sent and finish() reports the code.
class PrinterFile {
 public:
  PrinterFile(PrinterPorts& printers, std::string_view printerName);
  PrinterFile(const PrinterFile&) = delete;
  PrinterFile& operator=(const PrinterFile&) = delete;

  bool open();
  // Line n (1 to 5) of a label: lines 1 to 4 end with a line end, line 5 with a label end.
  // Returns false once the output has failed.
  bool writeLabelLine(int n, std::string_view text);
  // Closes the output; after a failure releases the target instead and shows the I/O
  // error report. Returns whether everything was sent.
  bool finish(Console& console);
  bool failed() const { return result_ != 0; }

 private:
  PrinterTarget* target_;
  std::string line_;
  int result_ = 0;
};

}  // namespace vt
