#pragma once

#include "app/context.h"

namespace vt {

// Edits message line editLineNumber, held in editBuffer, in place in its field.
void editMessageLine(Context& ctx);
// Asks for the message file's pathname on the message row; the result is in fileName.
void promptPathname(Context& ctx);

}  // namespace vt
