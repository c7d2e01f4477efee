#pragma once

#include "core/label_job.h"
#include "screen/console.h"

namespace vt {

// Edits message line editLineNumber, held in editBuffer, in place in its field.
void editMessageLine(Console& console, LabelJob& job);
// Asks for the message file's pathname on the message row; the result is in fileName.
void promptPathname(Console& console, LabelJob& job);

}  // namespace vt
