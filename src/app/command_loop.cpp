#include "app/command_loop.h"

#include "app/program.h"
#include "files/message_files.h"
#include "input/prompts.h"
#include "input/settings_entry.h"
#include "printing/print_commands.h"
#include "screen/fields.h"

namespace vt {

namespace {

void editLineCommand(Context& ctx, int number) {
  LabelJob& job = ctx.job;
  job.editLineNumber = static_cast<int16_t>(number);
  storeText(job.editBuffer, job.line(number), EditBufferWidth);
  editMessageLine(ctx);
  storeText(job.line(number), job.editBuffer, MessageWidth);
  refreshFields(ctx);
}

}  // namespace

void runCommand(Context& ctx, uint8_t command) {
  switch (command) {
    case '1': case '2': case '3': case '4': case '5':
      editLineCommand(ctx, command - '0');
      break;
    case '6': enterColumnCount(ctx); break;
    case '7': enterStartColumn(ctx); break;
    case '8': enterPrintAmount(ctx); break;
    case '9': enterPrinterPort(ctx); break;
    case 'L': case 'l': loadMessages(ctx); break;
    case 'S': case 's': saveMessages(ctx); break;
    case 'T': case 't': printTestPattern(ctx); break;
    case 'P': case 'p': printLabels(ctx); break;
    case 'Q': case 'q': showFarewell(ctx); break;
    default: break;
  }
}

void commandLoop(Context& ctx) {
  do {
    runCommand(ctx, ctx.console.readChar());
  } while (!ctx.job.quitRequested);
}

}  // namespace vt
