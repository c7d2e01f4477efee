#pragma once

#include "input/key_codes.h"
#include "screen/console.h"

namespace vt {

// Waits for one keystroke and returns it as a KeyCode; nothing is echoed.
KeyCode getKeyCode(Console& console);

// Hidden while the program waits; an underline while the user types.
void setCursorVisible(Console& console, bool visible);

}  // namespace vt
