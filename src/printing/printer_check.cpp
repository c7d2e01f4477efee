#include "printing/printer_check.h"

#include "screen/fields.h"

namespace vt {

namespace {

// What a name that reaches nothing reports: not ready, no paper fault.
constexpr uint8_t AbsentPrinterStatus = 0;

uint8_t printerStatus(PrinterPorts& printers, uint8_t port) {
  PrinterTarget* target = printers.target(port);
  return target ? target->status() : AbsentPrinterStatus;
}

}  // namespace

uint8_t printerCount(PrinterPorts& printers) {
  uint8_t count = 0;
  for (int port = 0; port < 3; ++port) {
    PrinterTarget* target = printers.target(port);
    if (target && target->present()) ++count;
  }
  return count;
}

bool printerReady(PrinterPorts& printers, uint8_t port) {
  const uint8_t status = printerStatus(printers, port);
  return (status & PrinterStatus::NotBusy) && (status & PrinterStatus::Selected) &&
         !(status & PrinterStatus::IoError);
}

bool printerOutOfPaper(PrinterPorts& printers, uint8_t port) {
  return printerStatus(printers, port) & PrinterStatus::OutOfPaper;
}

bool checkPrinter(Context& ctx, std::string_view outOfPaperText) {
  const auto port = static_cast<uint8_t>(ctx.job.printerPort);
  if (printerCount(ctx.printers) == 0) {
    showStatus(ctx.console, "There are NO printer(s) installed!");
    return false;
  }
  if (!printerReady(ctx.printers, port)) {
    showStatus(ctx.console, "Print not ready.");
    return false;
  }
  if (printerOutOfPaper(ctx.printers, port)) {
    showStatus(ctx.console, outOfPaperText);
    return false;
  }
  ctx.console.moveCursor(StatusColumn, StatusRow);
  ctx.console.clearToLineEnd();
  return true;
}

}  // namespace vt
