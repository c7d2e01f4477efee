// SPDX-License-Identifier: MIT
#include "printing/printer_check.h"

namespace vt {

namespace {

// The first present printer ends the search, so the ones after it are not probed.
bool anotherPrinterPresent(PrinterPorts& printers, int printer) {
  for (int other = 0; other < PrinterCount; ++other)
    if (other != printer && probeOf(printers.target(other)).present) return true;
  return false;
}

}  // namespace

PrinterProbe probeOf(PrinterTarget* target) {
  return target ? target->probe() : PrinterProbe{};
}

// The && keeps the other printers unprobed while the job's own is present. A missing one fails as
// NoPrinters only if no other is present; otherwise the readiness test decides.
PrinterCheck checkPrinter(PrinterPorts& printers, int printer, PrinterTarget* target) {
  PrinterCheck check{probeOf(target), std::nullopt};
  if (!check.probe.present && !anotherPrinterPresent(printers, printer))
    check.failure = CheckFailure::NoPrinters;
  else if (!check.probe.ready)
    check.failure = CheckFailure::NotReady;
  else if (check.probe.outOfPaper)
    check.failure = CheckFailure::OutOfPaper;
  return check;
}

}  // namespace vt
