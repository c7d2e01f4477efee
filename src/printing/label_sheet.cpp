/*
 * Prints a sheet of copies of one label. printLabels checks the printer and plans the sheet, then
 * either shows the plan's problem or sends the sheet with progress and reports the status.
 * sendLabelSheet sends the text form: it builds one row's printer lines, writes them again for
 * each row and asks the progress callback between writes whether to go on.
 */
#include <array>
#include <string>

#include "printing/page_printing.h"
#include "printing/print_commands.h"
#include "printing/print_progress.h"
#include "printing/printer_output.h"

namespace vt {

namespace {

// One printer line of a row: blank cells up to startColumn, then columnCount copies.
std::string sheetLine(const LabelJob& job, const std::string& text) {
  std::string line;
  for (int cell = 1; cell < job.startColumn; ++cell) appendCell(line, {});
  for (int cell = 1; cell <= job.columnCount; ++cell) appendCell(line, text);
  return line;
}

// Every row of the sheet is the same, so its five printer lines are built once.
std::array<std::string, MessageLineCount> sheetRow(const LabelJob& job) {
  std::array<std::string, MessageLineCount> row;
  for (int n = 1; n <= MessageLineCount; ++n) {
    row[static_cast<std::size_t>(n - 1)] = sheetLine(job, job.line(n));
  }
  return row;
}

bool printRow(PrinterFile& output, const std::array<std::string, MessageLineCount>& row) {
  for (int n = 1; n <= MessageLineCount; ++n) {
    if (!output.writeLabelLine(n, row[static_cast<std::size_t>(n - 1)])) return false;
  }
  return true;
}

}  // namespace

Status sendLabelSheet(PrinterPorts& printers, const LabelJob& job, const RowProgress& progress) {
  PrinterFile output(printers, job.printer);
  if (!output.open()) return output.finish();
  const auto row = sheetRow(job);
  const int32_t total = job.printAmount;
  // printAmount counts rows, not labels: 4 with a columnCount of 3 prints 12 labels. At zero no
  // row is written, though the output is still opened and finished. A failed row ends the loop,
  // and the status comes from finish().
  for (int32_t count = 1; count <= total && printRow(output, row); ++count) {
    // Asked after the last row as well, so a refusal there still abandons the output and gives
    // PrintCancelled.
    if (progress && !progress(count, total)) {
      output.abandon();
      return PrintCancelled;
    }
  }
  return output.finish();
}

Outcome printLabels(Context& ctx) {
  Expected<PrinterProbe, Outcome> checked = checkBeforePrinting(ctx, SheetOutOfPaperText);
  if (!checked) return checked.problem();
  const PrintPlan plan = planLabelSheet(ctx.printers, *checked, ctx.job);
  if (!plan.problem.empty()) return showPageProblem(ctx.console, plan.problem);
  PrintProgress progress(ctx.console, ctx.clock);
  const Status sent = sendPlannedSheet(ctx.printers, ctx.job, plan, progress.callback());
  progress.finish();
  return reportPrintResult(ctx.console, sent);
}

}  // namespace vt
