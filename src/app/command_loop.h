#pragma once

#include <cstdint>
#include <string>

#include "core/context.h"
#include "core/label_job.h"
#include "core/outcome.h"
#include "input/line_editor.h"
#include "screen/console.h"

namespace vt {

// The commands of the main screen, in the order of their digits for "1" to "9"; None for a
// character that is not one.
enum class Command {
  None,
  EditLine1,
  EditLine2,
  EditLine3,
  EditLine4,
  EditLine5,
  ColumnCount,
  StartColumn,
  PrintAmount,
  PrinterPort,
  LoadMessages,
  SaveMessages,
  TestPrint,
  PrintLabels,
  Quit,
};

// The command a character names. A key without a character arrives as 0 and then its scan
// code, which is looked up like any character, so Page Down (81, "Q") quits.
Command commandFor(uint8_t character);

using LineEditor = EditEnd (*)(Console&, const LabelJob&, int number, std::string& text);
// Edits message line `number` on a copy through `editor`; the first MessageWidth characters
// of what it hands back become the line. A line break in pasted text moves on to the next
// line, which the rest of the paste fills; Esc there keeps that line's old text.
void editLineCommand(Context& ctx, int number, LineEditor editor);

// Runs the command named by one character and returns how it ended; anything not a command
// is ignored.
Outcome runCommand(Context& ctx, uint8_t character);
// Reads and runs commands until the farewell has been shown or the keys end. Pasted text is
// for fields; here it is read and passed over, never run as commands.
void commandLoop(Context& ctx);

}  // namespace vt
