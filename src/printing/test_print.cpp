#include <string>

#include "printing/print_commands.h"
#include "printing/printer_check.h"
#include "printing/printer_output.h"

namespace vt {

PrintOutcome printTestPattern(Context& ctx) {
  if (!checkPrinter(ctx, "Printer is out of labels.")) return PrintOutcome::CheckFailed;
  PrinterFile output(ctx.printers, ctx.job.printerName);
  if (output.open()) {
    const std::string testPattern(MessageWidth, 'X');
    for (int n = 1; n <= MessageLineCount && output.writeLabelLine(n, testPattern); ++n) {
    }
  }
  return output.finish(ctx.console) ? PrintOutcome::Printed : PrintOutcome::OutputFailed;
}

}  // namespace vt
