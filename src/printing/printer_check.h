// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "core/printer_port.h"

namespace vt {

// Why a printer check fails: none of the names LPT1 to LPT3 reaches a present printer, the
// job's printer is not ready, or it is out of paper.
enum class CheckFailure { NoPrinters, NotReady, OutOfPaper };

// A check of the job's printer: what it answered, and the first of the three tests it failed.
struct PrinterCheck {
  PrinterProbe probe;
  std::optional<CheckFailure> failure;
  bool passed() const { return !failure; }
};

// What the target answers; a name that reaches nothing (nullptr) is a missing printer.
PrinterProbe probeOf(PrinterTarget* target);

// The job's target (the printer's own, or the file that takes its place) is probed once; the
// other printers only when it is missing, to tell whether any is installed at all. A name
// that reaches nothing is a missing printer, not ready.
PrinterCheck checkPrinter(PrinterPorts& printers, int printer, PrinterTarget* target);

}  // namespace vt
