#include "app/program.h"

#include "app/command_loop.h"
#include "core/version.h"
#include "files/message_files.h"
#include "input/keys.h"
#include "screen/colours.h"
#include "screen/console.h"
#include "screen/fields.h"
#include "screen/main_screen.h"

namespace vt {

bool checkScreenSize(Context& ctx) {
  Console& console = ctx.console;
  console.setBreakCheck(false);
  const ScreenSize size = console.screenSize();
  ctx.job.screenColumns = static_cast<int16_t>(size.columns);
  ctx.job.screenRows = static_cast<int16_t>(size.rows);
  const char* refusal = nullptr;
  if (size.columns < 80)
    refusal = "This program does not work in environments with 79 column or less";
  else if (size.rows < 25)
    refusal = "This program does not work in environments with 24 row or less";
  if (refusal == nullptr) return true;
  console.writeText(refusal);
  console.writeLine();
  return false;
}

void initLabelJob(LabelJob& job, const std::string* firstArgument) {
  job.quitRequested = false;
  job.skipPathPrompt = false;
  for (std::string& line : job.lines) line.clear();
  storeText(job.fileName, firstArgument ? *firstArgument : std::string(), FileNameWidth);
  job.columnCount = 1;
  job.startColumn = 1;
  job.printAmount = 1;
  job.printerPort = 0;  // LPT1
}

void showFarewell(Context& ctx) {
  Console& console = ctx.console;
  console.setWindow(1, 1, ctx.job.screenColumns, ctx.job.screenRows);
  console.clearWindow();
  console.setForeground(Colour::LightCyan);
  console.writeText("Thank You for using Vellotagger " + std::string(ProgramRelease) +
                    ". Released 9-21-1990.");
  console.writeLine();
  setCursorVisible(console, true);
  ctx.job.quitRequested = true;
}

int runProgram(Context& ctx, const std::vector<std::string>& arguments) {
  if (!checkScreenSize(ctx)) return ExitScreenTooSmall;
  ctx.console.enterFullScreen();
  drawMainScreen(ctx.console, ctx.job.screenColumns);
  const std::string* firstArgument = arguments.empty() ? nullptr : &arguments.front();
  initLabelJob(ctx.job, firstArgument);
  refreshFields(ctx.console, ctx.job);
  if (firstArgument && !firstArgument->empty()) {
    ctx.job.skipPathPrompt = true;
    loadMessages(ctx);
  }
  commandLoop(ctx);
  return ExitSuccess;
}

}  // namespace vt
