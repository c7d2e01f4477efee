#pragma once

#include "app/context.h"

namespace vt {

// How a print command ended; the screen already says why. The command loop needs none of
// it, a run without the full screen can turn it into an exit code.
enum class PrintOutcome { Printed, CheckFailed, OutputFailed };

// The alignment test label.
PrintOutcome printTestPattern(Context& ctx);
// The label sheet: printAmount rows of columnCount labels from startColumn.
PrintOutcome printLabels(Context& ctx);

}  // namespace vt
