#include <string>

#include "printing/print_commands.h"
#include "printing/printer_check.h"
#include "printing/printer_output.h"

namespace vt {

void printTestPattern(Context& ctx) {
  if (!checkPrinter(ctx, "Printer is out of labels.")) return;
  PrinterFile output(ctx.printers, ctx.job.printerName);
  if (output.open()) {
    const std::string testPattern(MessageWidth, 'X');
    for (int n = 1; n <= MessageLineCount && output.writeLabelLine(n, testPattern); ++n) {
    }
  }
  output.finish(ctx.console);
}

}  // namespace vt
