// SPDX-License-Identifier: MIT
#pragma once

#include "input/key_codes.h"
#include "screen/console.h"

namespace vt {

// Waits for one keystroke and returns it as a KeyCode; nothing is echoed.
KeyCode getKeyCode(Console& console);

// A keystroke with the paste it came in (0: typed), for the readers that treat pasted text
// apart from keys.
struct KeyStroke {
  KeyCode code = 0;
  uint8_t paste = 0;
};
KeyStroke getKeyStroke(Console& console);

// Hidden while the program waits; an underline while the user types.
void setCursorVisible(Console& console, bool visible);

}  // namespace vt
