// SPDX-License-Identifier: MIT
#pragma once

#include "core/environment.h"
#include "core/stall_limit.h"

namespace vt {

// What a module is made with. A module has copies of its own of the platform's code, and so
// of its globals: what it needs of the program is handed to it here, never set in a global.
struct ModuleSettings {
  Environment environment;
  // How long the module's printers wait for a step that makes no progress.
  StallLimit stallLimit;
};

}  // namespace vt
