// SPDX-License-Identifier: MIT
#pragma once

#include "commands/context.h"
#include "core/outcome.h"

namespace vt {

// Whether "L" asks for the file's name: a name given at start is loaded without asking.
enum class NamePrompt { Ask, Skip };

// The commands "L" and "S": ask for the name on the message row, then load or save the
// message file, its progress and any failure shown on the status rows.
Outcome loadMessages(Context& ctx, NamePrompt prompt = NamePrompt::Ask);
Outcome saveMessages(Context& ctx);

}  // namespace vt
