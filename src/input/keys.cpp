// SPDX-License-Identifier: MIT
#include "input/keys.h"

namespace vt {

// Turns console key events into single codes: the character where it is not 0, else the scan code
// times 256.
KeyCode getKeyCode(Console& console) {
  return getKeyStroke(console).code;
}

KeyStroke getKeyStroke(Console& console) {
  const KeyEvent key = console.readKey();
  return {key.character != 0 ? KeyCode{key.character} : keyOfScanCode(key.scanCode), key.paste};
}

void setCursorVisible(Console& console, bool visible) {
  console.setCursorVisible(visible);
}

}  // namespace vt
