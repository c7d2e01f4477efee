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

// Told after each row of the sheet has gone out: rows sent so far and rows in all.
using RowProgress = std::function<void(int32_t printed, int32_t total)>;

// The printer output of the two commands, after a passed check: 0 when everything was sent,
// else the result code of the step that failed, after which nothing more was sent.
int sendTestPattern(PrinterPorts& printers, int port);
int sendLabelSheet(PrinterPorts& printers, const LabelJob& job, const RowProgress& progress = {});

// The commands of the full screen: the printer check, then the output; a failure is shown
// on the status rows.
Outcome printTestPattern(Context& ctx);
Outcome printLabels(Context& ctx);

}  // namespace vt
