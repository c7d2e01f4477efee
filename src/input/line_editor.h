// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "screen/console.h"

namespace vt {

// How an edit ended: Enter, Esc, or a line break in pasted text, which hands the text back as
// Enter does and leaves the rest of the paste for the next field.
enum class EditEnd { Enter, Esc, PastedLineBreak };

// What a line break in pasted text does: end the edit, or end only what the paste gives
// here, dropping the rest of it, while the edit goes on.
enum class PastedLines { EndTheEdit, FirstLineOnly };

// Edits text in place at the cursor, in the current colours, until Enter or Esc. Enter
// replaces text with the edited copy; Esc leaves it as it was. cursorPos is the 1-based
// position in the text where the cursor starts; it follows the cursor on every key and
// holds its final position afterwards. The text never grows past maxLength (at most 255)
// nor into the window's last column. Control characters of the text show as their glyphs.
// Of a paste only the characters are typed; its other keys are dropped. The end of the keys
// ends the edit as Esc does.
EditEnd editLine(Console& console, std::string& text, int maxLength, int& cursorPos,
                 bool allowBlanks, PastedLines pastedLines = PastedLines::FirstLineOnly);

}  // namespace vt
