#pragma once

#include <cstdint>

#include "app/context.h"

namespace vt {

// Runs the command named by one character; anything not a command is ignored.
void runCommand(Context& ctx, uint8_t command);
// Reads and runs commands until the farewell has been shown.
void commandLoop(Context& ctx);

}  // namespace vt
