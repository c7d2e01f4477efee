#include "input/keys.h"

namespace vt {

KeyCode getKeyCode(Console& console) {
  KeyEvent key = console.readKey();
  if (key.character != 0) return key.character;
  return keyOfScanCode(key.scanCode);
}

void setCursorVisible(Console& console, bool visible) {
  console.setCursorVisible(visible);
}

}  // namespace vt
