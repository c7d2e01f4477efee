#pragma once

#include <cstdint>
#include <string>

#include "screen/console.h"

namespace vt {

// Edits text in place at the cursor, in the current colours, until Enter or Esc. Enter
// replaces text with the edited copy; Esc leaves it as it was. cursorPos is the 1-based
// position in the text where the cursor starts; it follows the cursor on every key and
// holds its final position afterwards. The text never grows past maxLength (at most 255)
// nor into the window's last column. Control characters of the text show as their glyphs.
void editLine(Console& console, std::string& text, int maxLength, int16_t& cursorPos,
              bool allowBlanks);

}  // namespace vt
