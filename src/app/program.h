#pragma once

#include <string>
#include <vector>

#include "core/context.h"
#include "core/label_job.h"

namespace vt {

constexpr int ExitSuccess = 0;
constexpr int ExitScreenTooSmall = 1;

// Start-up, the command loop and the farewell; returns the exit code.
int runProgram(Context& ctx, const std::vector<std::string>& arguments);

// Records the screen size; false, after its message, when the screen is too small.
bool checkScreenSize(Context& ctx);
void initLabelJob(LabelJob& job, const std::string* firstArgument);
void showFarewell(Context& ctx);

}  // namespace vt
