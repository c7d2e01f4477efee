#pragma once

#include "core/label_job.h"
#include "input/line_editor.h"
#include "screen/console.h"

namespace vt {

// Edits message line editLineNumber, held in editBuffer, in place in its field. A line break
// in pasted text ends the edit, so the next line can take the rest of the paste; on the last
// line it ends only the paste.
EditEnd editMessageLine(Console& console, LabelJob& job);
// Asks for the message file's pathname on the message row; the result is in fileName. Of a
// paste it takes the first line.
void promptPathname(Console& console, LabelJob& job);

}  // namespace vt
