// SPDX-License-Identifier: MIT
#pragma once

#include "commands/context.h"
#include "commands/print_messages.h"
#include "core/outcome.h"
#include "printing/label_source.h"
#include "printing/print_request.h"
#include "screen/console.h"

namespace vt {

// The print commands of the full screen, "T" and "P", as print jobs of the job's label and
// layout on its printer, each step shown on the status rows: the check, the plan, the
// progress of a sheet, which Esc stops, and how the job ended.
Outcome printTestPattern(Context& ctx);
Outcome printLabels(Context& ctx);

// The job's columns on the sheet.
SheetLayout layoutOf(const LabelJob& job);

// The printer check of a job of that kind, shown as the print commands show it: the message
// on the message row and the reason for a missing printer on the detail row; on success the
// message row is cleared.
Outcome checkPrinter(Context& ctx, JobKind kind);

// A refused job on the status rows. Each text keeps to its row; a message without a detail of
// its own goes on in the detail row after its first clause.
Outcome showPlanProblem(Console& console, const StatusRows& rows);

}  // namespace vt
