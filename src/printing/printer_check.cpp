#include "printing/printer_check.h"

#include "screen/status_area.h"

namespace vt {

namespace {

// What a name that reaches nothing reports: not ready, no paper fault.
constexpr uint8_t AbsentPrinterStatus = 0;

uint8_t printerStatus(PrinterPorts& printers, int port) {
  PrinterTarget* target = printers.target(port);
  return target ? target->status() : AbsentPrinterStatus;
}

}  // namespace

int printerCount(PrinterPorts& printers) {
  int count = 0;
  for (int port = 0; port < PrinterCount; ++port) {
    PrinterTarget* target = printers.target(port);
    if (target && target->present()) ++count;
  }
  return count;
}

bool printerReady(PrinterPorts& printers, int port) {
  const uint8_t status = printerStatus(printers, port);
  return (status & PrinterStatus::NotBusy) && (status & PrinterStatus::Selected) &&
         !(status & PrinterStatus::IoError);
}

bool printerOutOfPaper(PrinterPorts& printers, int port) {
  return printerStatus(printers, port) & PrinterStatus::OutOfPaper;
}

Outcome checkPrinterReady(PrinterPorts& printers, int port, std::string_view outOfPaperText) {
  if (printerCount(printers) == 0) return Outcome::refused("There are NO printer(s) installed!");
  if (!printerReady(printers, port)) return Outcome::refused("Print not ready.");
  if (printerOutOfPaper(printers, port)) return Outcome::refused(std::string(outOfPaperText));
  return {};
}

Outcome checkPrinter(Console& console, PrinterPorts& printers, const LabelJob& job,
                     std::string_view outOfPaperText) {
  Outcome outcome = checkPrinterReady(printers, job.printer, outOfPaperText);
  if (outcome.succeeded()) {
    clearStatusMessage(console);
    return outcome;
  }
  showStatus(console, outcome.message);
  // Why a printer named in the environment is missing (its module or a library of it),
  // cut to the detail row so that it cannot run into the frame.
  const std::string reason = printers.absenceReason(job.printer);
  if (!reason.empty()) showStatusDetail(console, reason);
  return outcome;
}

}  // namespace vt
