// SPDX-License-Identifier: MIT
#pragma once

#include "core/label_job.h"
#include "input/line_editor.h"
#include "screen/console.h"

namespace vt {

// Edits text, a copy of message line `number` of the job, in place in the line's field; the
// fields are redrawn from the job afterwards. A line break in pasted text ends the edit, so
// the next line can take the rest of the paste; on the last line it ends only the paste.
EditEnd editMessageLine(Console& console, const LabelJob& job, int number, std::string& text);
// Asks for the message file's pathname on the message row, starting from fileName, which
// then holds the answer. Of a paste it takes the first line.
void promptPathname(Console& console, std::string& fileName);

}  // namespace vt
