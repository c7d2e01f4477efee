#include "app/command_loop.h"

#include "app/program.h"
#include "files/message_files.h"
#include "input/prompts.h"
#include "input/settings_entry.h"
#include "printing/print_commands.h"
#include "screen/console.h"
#include "screen/fields.h"

namespace vt {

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

void editLineCommand(Context& ctx, int number, LineEditor editor) {
  LabelJob& job = ctx.job;
  job.editLineNumber = static_cast<int16_t>(number);
  storeText(job.editBuffer, job.line(number), EditBufferWidth);
  editor(ctx.console, job);
  storeText(job.line(number), job.editBuffer, MessageWidth);
  refreshFields(ctx.console, job);
}

void runCommand(Context& ctx, uint8_t character) {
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
      loadMessages(ctx);
      break;
    case Command::SaveMessages:
      saveMessages(ctx);
      break;
    case Command::TestPrint:
      printTestPattern(ctx);
      break;
    case Command::PrintLabels:
      printLabels(ctx);
      break;
    case Command::Quit:
      showFarewell(ctx);
      break;
    case Command::None:
      break;
  }
}

void commandLoop(Context& ctx) {
  do {
    runCommand(ctx, ctx.console.readChar());
  } while (!ctx.job.quitRequested);
}

}  // namespace vt
