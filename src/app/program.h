// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "app/settings_file.h"
#include "commands/context.h"
#include "core/label_job.h"

namespace vt {

constexpr int ExitSuccess = 0;
constexpr int ExitScreenTooSmall = 1;

// What the settings give the full screen at start: its layout, and the mistakes in the
// settings files, shown on the detail row.
struct ProgramStart {
  ScreenStart layout;
  std::vector<std::string> problems;
};

// Start-up, the command loop and the farewell; returns the exit code, which the end of the
// keys gives when they end first.
int runProgram(Context& ctx, const std::vector<std::string>& arguments,
               const ProgramStart& start = {});

// False, after its message, when the screen is too small or too large.
bool checkScreenSize(Console& console);
void initLabelJob(LabelJob& job, const std::string* firstArgument, const ScreenStart& layout = {});
void showFarewell(Console& console);

}  // namespace vt
