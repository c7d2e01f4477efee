#pragma once

#include <string>
#include <vector>

#include "commands/context.h"
#include "core/label_job.h"

namespace vt {

constexpr int ExitSuccess = 0;
constexpr int ExitScreenTooSmall = 1;

// Start-up, the command loop and the farewell; returns the exit code, which the end of the
// keys gives when they end first.
int runProgram(Context& ctx, const std::vector<std::string>& arguments);

// False, after its message, when the screen is too small or too large.
bool checkScreenSize(Console& console);
void initLabelJob(LabelJob& job, const std::string* firstArgument);
void showFarewell(Console& console);

}  // namespace vt
