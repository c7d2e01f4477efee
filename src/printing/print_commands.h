#pragma once

#include <cstdint>
#include <functional>

#include "app/context.h"

namespace vt {

// How a print command ended; the screen already says why. The command loop needs none of
// it, a run without the full screen can turn it into an exit code.
enum class PrintOutcome { Printed, CheckFailed, OutputFailed };

// The alignment test label.
PrintOutcome printTestPattern(Context& ctx);
// Told after each row of the sheet has gone out: rows sent so far and rows in all.
using RowProgress = std::function<void(int32_t printed, int32_t total)>;

// The label sheet: printAmount rows of columnCount labels from startColumn.
PrintOutcome printLabels(Context& ctx);
// The same, telling progress after every row, for a run that shows how far it has come.
PrintOutcome printLabelsWithProgress(Context& ctx, const RowProgress& progress);

}  // namespace vt
