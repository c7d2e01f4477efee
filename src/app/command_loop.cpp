// SPDX-License-Identifier: MIT
#include "app/command_loop.h"

#include "app/program.h"
#include "commands/edit_commands.h"
#include "commands/message_commands.h"
#include "commands/print_commands.h"
#include "input/prompts.h"
#include "input/settings_entry.h"
#include "screen/console.h"

namespace vt {

// Turns keys into commands and runs them until the farewell or the end of the keys. commandLoop
// reads a key, reduces it to one character and hands it to runCommand, which finds the command
// with commandFor and calls the function that does the work. All of them act on the same Context,
// so what one command changes in the job is there for the next. Digits are mapped by arithmetic on
// Command, so its first nine commands must keep their order: '6' is five past '1' and gives
// ColumnCount.
Command commandFor(uint8_t character) {
  if (character >= '1' && character <= '9')
    return static_cast<Command>(static_cast<int>(Command::EditLine1) + (character - '1'));
  switch (upperCaseLetter(static_cast<char>(character))) {
    case 'L':
      return Command::LoadMessages;
    case 'S':
      return Command::SaveMessages;
    case 'T':
      return Command::TestPrint;
    case 'P':
      return Command::PrintLabels;
    case 'Q':
      return Command::Quit;
    default:
      return Command::None;
  }
}

// Only loading, saving and the two kinds of printing report an outcome of their own. The other
// commands, and a character that names none, end with a default Outcome.
Outcome runCommand(Context& ctx, uint8_t character) {
  switch (const Command command = commandFor(character)) {
    case Command::EditLine1:
    case Command::EditLine2:
    case Command::EditLine3:
    case Command::EditLine4:
    case Command::EditLine5:
      editLineCommand(ctx, static_cast<int>(command) - static_cast<int>(Command::EditLine1) + 1,
                      editMessageLine);
      break;
    case Command::ColumnCount:
      enterColumnCount(ctx.console, ctx.job);
      break;
    case Command::StartColumn:
      enterStartColumn(ctx.console, ctx.job);
      break;
    case Command::PrintAmount:
      enterPrintAmount(ctx.console, ctx.job);
      break;
    case Command::PrinterPort:
      enterPrinterPort(ctx.console, ctx.job);
      break;
    case Command::LoadMessages:
      return loadMessages(ctx);
    case Command::SaveMessages:
      return saveMessages(ctx);
    case Command::TestPrint:
      return printTestPattern(ctx);
    case Command::PrintLabels:
      return printLabels(ctx);
    case Command::Quit:
      showFarewell(ctx.console);
      break;
    case Command::None:
      break;
  }
  return {};
}

// A key without a character runs as its scan code, as readChar would give it after the 0.
LoopEnd commandLoop(Context& ctx) {
  LoopEnd end;
  for (;;) {
    const KeyEvent key = ctx.console.readKey();
    // Tested before the other fields, so the last event is never run as a command.
    if (key.ended) {
      end.exitCode = key.exitCode;
      return end;
    }
    if (key.paste != 0) continue;
    const uint8_t character = key.character != 0 ? key.character : key.scanCode;
    end.last = runCommand(ctx, character);
    // An Outcome does not say that the command was Quit, so the character is looked up again. The
    // farewell has been shown by then, and exitCode is still 0.
    if (commandFor(character) == Command::Quit) return end;
  }
}

}  // namespace vt
