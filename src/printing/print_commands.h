#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/context.h"
#include "core/label_job.h"
#include "core/outcome.h"
#include "core/printer_port.h"

namespace vt {

// The out-of-paper texts of the two print commands.
constexpr std::string_view TestOutOfPaperText = "Printer is out of labels.";
constexpr std::string_view SheetOutOfPaperText = "Printer is out of labels or papers.";

// Told after each row of the sheet has gone out: rows sent so far and rows in all. Its
// answer says whether the run goes on; one told to stop sends nothing more and releases the
// printer, as after a failure: a CUPS or IPP job is cancelled, a pdf: file left as it was.
using RowProgress = std::function<bool(int32_t printed, int32_t total)>;

// What a run that its progress stopped returns in place of a result code: nothing failed.
constexpr int PrintCancelled = -1;

// The printer output of the two commands, after a passed check: 0 when everything was sent,
// PrintCancelled, or the result code of the step that failed, after which nothing more was
// sent.
Status sendTestPattern(PrinterPorts& printers, int port);
Status sendLabelSheet(PrinterPorts& printers, const LabelJob& job,
                      const RowProgress& progress = {});

// The commands of the full screen: the printer check, then the output; a failure is shown
// on the status rows.
Outcome printTestPattern(Context& ctx);
Outcome printLabels(Context& ctx);

}  // namespace vt
