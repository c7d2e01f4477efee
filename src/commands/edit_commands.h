// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "commands/context.h"
#include "core/label_job.h"
#include "input/line_editor.h"
#include "screen/console.h"

namespace vt {

// The editor of one message line: the line's number and a copy of its text, which it edits.
using LineEditor = EditEnd (*)(Console&, const LabelJob&, int number, std::string& text);

// The commands "1" to "5": message line `number` edited on a copy through `editor`; the
// first MessageWidth characters of what it hands back become the line. A line break in
// pasted text moves on to the next line, which the rest of the paste fills; Esc there keeps
// that line's old text.
void editLineCommand(Context& ctx, int number, LineEditor editor);

}  // namespace vt
