#include "printing/printer_check.h"

#include "screen/status_area.h"

namespace vt {

namespace {

PrinterProbe probeOf(PrinterPorts& printers, int printer) {
  PrinterTarget* target = printers.target(printer);
  return target ? target->probe() : PrinterProbe{};
}

bool anotherPrinterPresent(PrinterPorts& printers, int printer) {
  for (int other = 0; other < PrinterCount; ++other)
    if (other != printer && probeOf(printers, other).present) return true;
  return false;
}

}  // namespace

PrinterCheck checkPrinter(PrinterPorts& printers, int printer) {
  PrinterCheck check{probeOf(printers, printer), std::nullopt};
  if (!check.probe.present && !anotherPrinterPresent(printers, printer))
    check.failure = CheckFailure::NoPrinters;
  else if (!check.probe.ready)
    check.failure = CheckFailure::NotReady;
  else if (check.probe.outOfPaper)
    check.failure = CheckFailure::OutOfPaper;
  return check;
}

std::string_view checkFailureText(CheckFailure failure, std::string_view outOfPaperText) {
  switch (failure) {
    case CheckFailure::NoPrinters:
      return "There are NO printer(s) installed!";
    case CheckFailure::NotReady:
      return "Print not ready.";
    case CheckFailure::OutOfPaper:
      break;
  }
  return outOfPaperText;
}

Expected<PrinterProbe, Outcome> checkPrinterReady(PrinterPorts& printers, int printer,
                                                  std::string_view outOfPaperText) {
  const PrinterCheck check = checkPrinter(printers, printer);
  if (check.passed()) return check.probe;
  return Outcome::refused(std::string(checkFailureText(*check.failure, outOfPaperText)));
}

Expected<PrinterProbe, Outcome> checkPrinter(Console& console, PrinterPorts& printers,
                                             const LabelJob& job, std::string_view outOfPaperText) {
  const PrinterCheck check = checkPrinter(printers, job.printer);
  if (check.passed()) {
    clearStatusMessage(console);
    return check.probe;
  }
  const std::string_view message = checkFailureText(*check.failure, outOfPaperText);
  showStatus(console, message);
  // Why a printer named in the environment is missing (its module or a library of it),
  // cut to the detail row so that it cannot run into the frame.
  if (!check.probe.reason.empty()) showStatusDetail(console, check.probe.reason);
  return Outcome::refused(std::string(message));
}

}  // namespace vt
