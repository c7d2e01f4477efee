/*
 * Prints a test page of lines filled with the letter X. printTestPattern checks the printer, then
 * plans the page, and a problem at either step is returned before sendPlannedTest is called.
 */
#include <string>

#include "printing/page_printing.h"
#include "printing/print_commands.h"
#include "printing/print_progress.h"
#include "printing/printer_output.h"

namespace vt {

Status sendTestPattern(PrinterPorts& printers, int port) {
  PrinterFile output(printers, port);
  if (output.open()) {
    const std::string testPattern(MessageWidth, 'X');
    // The loop's condition does the writing, so the first line that fails ends it.
    for (int n = 1; n <= MessageLineCount && output.writeLabelLine(n, testPattern); ++n) {
    }
  }
  return output.finish();
}

Outcome printTestPattern(Context& ctx) {
  Expected<PrinterProbe, Outcome> checked = checkBeforePrinting(ctx, TestOutOfPaperText);
  if (!checked) return checked.problem();
  const PrintPlan plan = planTestPage(ctx.printers, *checked, ctx.job.printer);
  if (!plan.problem.empty()) return showPageProblem(ctx.console, plan.problem);
  return reportPrintResult(ctx.console, sendPlannedTest(ctx.printers, ctx.job.printer, plan));
}

}  // namespace vt
