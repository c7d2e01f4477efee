// SPDX-License-Identifier: MIT
#include "app/program.h"

#include <string>

#include "app/command_loop.h"
#include "commands/message_commands.h"
#include "core/code_page.h"
#include "core/version.h"
#include "input/keys.h"
#include "screen/colours.h"
#include "screen/console.h"
#include "screen/fields.h"
#include "screen/main_screen.h"
#include "screen/status_area.h"

namespace vt {

namespace {

// A screen too large for the console's grid is refused like one too small; empty: accepted.
std::string sizeRefusal(ScreenSize size) {
  // The first test that fails gives the message, so a 70 by 20 screen hears about its columns
  // alone; exactly 80 by 25 passes both lower limits.
  if (size.columns < 80) return "This program does not work in environments with 79 column or less";
  if (size.rows < 25) return "This program does not work in environments with 24 row or less";
  const std::string tooLarge = "This program does not work in environments with more than ";
  if (size.columns > Console::MaxColumns)
    return tooLarge + std::to_string(Console::MaxColumns) + " columns";
  if (size.rows > Console::MaxRows) return tooLarge + std::to_string(Console::MaxRows) + " rows";
  return {};
}

// The first mistake in the settings files on the detail row, and how many more there are;
// --settings shows what is in force.
void showSettingsProblems(Console& console, const std::vector<std::string>& problems) {
  if (problems.empty()) return;
  std::string text = problems.front();
  // With three problems the row shows the first followed by " (+2 more)".
  if (problems.size() > 1) text += " (+" + std::to_string(problems.size() - 1) + " more)";
  showStatusDetail(console, printableText(text));
}

}  // namespace

// runProgram calls this before enterFullScreen and before anything is drawn, so a refused screen
// gets this one message and nothing else.
bool checkScreenSize(Console& console) {
  console.setBreakCheck(false);
  const std::string refusal = sizeRefusal(console.screenSize());
  if (refusal.empty()) return true;
  console.writeText(refusal);
  console.writeLine();
  return false;
}

void initLabelJob(LabelJob& job, const std::string* firstArgument, const ScreenStart& layout) {
  for (std::string& line : job.lines) line.clear();
  // Without an argument the name is stored as empty, which leaves no name from an earlier job
  // behind.
  storeText(job.fileName, firstArgument ? *firstArgument : std::string(), FileNameWidth);
  job.columnCount = layout.columns;
  job.startColumn = layout.startColumn;
  job.printAmount = layout.rows;
  job.printer = layout.printer;
}

// The grid has the size of the screen found at start.
void showFarewell(Console& console) {
  // The window is set to the whole grid first, so that clearing does not stop at the edges of a
  // smaller window set earlier.
  console.setWindow(1, 1, console.columns(), console.rows());
  console.clearWindow();
  console.setForeground(Colour::LightCyan);
  console.writeText("Thank You for using Vellotagger " + std::string(ProgramRelease) +
                    ". Released 9-21-1990.");
  console.writeLine();
  setCursorVisible(console, true);
}

int runProgram(Context& ctx, const std::vector<std::string>& arguments, const ProgramStart& start) {
  if (!checkScreenSize(ctx.console)) return ExitScreenTooSmall;
  ctx.console.enterFullScreen();
  drawMainScreen(ctx.console, ctx.console.columns());
  const std::string* firstArgument = arguments.empty() ? nullptr : &arguments.front();
  // The job is filled before refreshFields, which shows the job's values, and before loadMessages,
  // which is told to skip the name prompt because the name is already in the job.
  initLabelJob(ctx.job, firstArgument, start.layout);
  refreshFields(ctx.console, ctx.job);
  showSettingsProblems(ctx.console, start.problems);
  // An empty first argument counts as none: the fields start blank and nothing is loaded.
  if (firstArgument && !firstArgument->empty()) loadMessages(ctx, NamePrompt::Skip);
  return commandLoop(ctx).exitCode;
}

}  // namespace vt
