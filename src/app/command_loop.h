// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "commands/context.h"
#include "core/label_job.h"
#include "core/outcome.h"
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

// Runs the command named by one character and returns how it ended; anything not a command
// is ignored.
Outcome runCommand(Context& ctx, uint8_t character);
// How the command loop ended: with the farewell (exit code 0) or at the end of the keys (the
// exit code they ask for), and how the last command it ran ended.
struct LoopEnd {
  int exitCode = 0;
  Outcome last;
};

// Reads and runs commands until the farewell has been shown or the keys end. Pasted text is
// for fields; here it is read and passed over, never run as commands.
LoopEnd commandLoop(Context& ctx);

}  // namespace vt
