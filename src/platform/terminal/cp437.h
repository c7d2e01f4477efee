// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "core/code_page.h"

namespace vt {

// Line-drawing directions of a box character, for terminals without Unicode.
enum LineArm : uint8_t { ArmUp = 1, ArmDown = 2, ArmLeft = 4, ArmRight = 8 };

// How a byte is drawn outside a UTF-8 locale: a line piece (arms != 0; double lines become
// single ones) or a plain ASCII character.
struct NarrowGlyph {
  uint8_t arms = 0;
  char ascii = '?';
};
NarrowGlyph cp437ToNarrow(uint8_t code);
// The same as one ASCII character: lines as - | and +.
char cp437ToAscii(uint8_t code);
// The letter that selects a line piece in the VT100 line-drawing set (l k m j q x t u w v n).
char lineDrawingLetter(uint8_t arms);

}  // namespace vt
