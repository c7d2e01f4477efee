#pragma once

#include <optional>
#include <string_view>

#include "core/label_job.h"
#include "core/outcome.h"
#include "core/printer_port.h"
#include "core/status.h"
#include "screen/console.h"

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

// The job's printer is probed once; the others only when it is missing, to tell whether any
// printer is installed at all. A name that reaches nothing is a missing printer, not ready.
PrinterCheck checkPrinter(PrinterPorts& printers, int printer);

// The message of a failed check, with the out-of-paper text of the command.
std::string_view checkFailureText(CheckFailure failure, std::string_view outOfPaperText);

// The check of the job's printer, refused with the message of the first test that fails.
Expected<PrinterProbe, Outcome> checkPrinterReady(PrinterPorts& printers, int printer,
                                                  std::string_view outOfPaperText);
// The same shown on the message row, and the reason for a missing printer on the detail row;
// on success clears the message row only.
Expected<PrinterProbe, Outcome> checkPrinter(Console& console, PrinterPorts& printers,
                                             const LabelJob& job, std::string_view outOfPaperText);

}  // namespace vt
