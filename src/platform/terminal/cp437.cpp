// SPDX-License-Identifier: MIT
#include "platform/terminal/cp437.h"

#include <array>

namespace vt {

namespace {

// The table has one entry for each code in this range, in order, so both bounds must change
// together with it.
constexpr uint8_t FirstBoxCode = 0xB3;
constexpr uint8_t LastBoxCode = 0xDA;
constexpr uint8_t U = ArmUp, D = ArmDown, L = ArmLeft, R = ArmRight;

// Arms of the box characters 179 (│) to 218 (┌), single and double alike.
// clang-format off
constexpr std::array<uint8_t, LastBoxCode - FirstBoxCode + 1> BoxArms = {
    U | D,     U | D | L, U | D | L, U | D | L,     D | L,     D | L,         U | D | L, U | D,      // 179
    D | L,     U | L,     U | L,     U | L,         D | L,     U | R,         U | L | R, D | L | R,  // 187
    U | D | R, L | R,     U | D | L | R, U | D | R, U | D | R, U | R,         D | R,     U | L | R,  // 195
    D | L | R, U | D | R, L | R,     U | D | L | R, U | L | R, U | L | R,     D | L | R, D | L | R,  // 203
    U | R,     U | R,     D | R,     D | R,         U | D | L | R, U | D | L | R, U | L, D | R,      // 211
};
// clang-format on

}  // namespace

// Box codes are looked up by their distance from the first: 0xC4 is entry 17, left and right.
// Double 0xCD, entry 26, has the same arms and so looks the same. The character is 0 for these, so
// callers must test arms before using it.
NarrowGlyph cp437ToNarrow(uint8_t code) {
  if (code >= FirstBoxCode && code <= LastBoxCode) return {BoxArms[code - FirstBoxCode], 0};
  if (code >= 0x20 && code < 0x7F) return {0, static_cast<char>(code)};
  switch (code) {
    case 0x00:
    case 0xFF:
      return {0, ' '};
    case 0xAE:
      return {0, '<'};
    case 0xAF:
      return {0, '>'};
    default:
      return {0, '?'};
  }
}

// Corners, tees and crossings all become a plus: 0xC9 has the arms down and right, which match
// neither straight line.
char cp437ToAscii(uint8_t code) {
  const NarrowGlyph glyph = cp437ToNarrow(code);
  if (glyph.arms == 0) return glyph.ascii;
  if (glyph.arms == (ArmLeft | ArmRight)) return '-';
  if (glyph.arms == (ArmUp | ArmDown)) return '|';
  return '+';
}

// The letter draws a line only while the terminal has its line-drawing set switched on; otherwise
// it shows as itself. For 0xDA, arms down and right give l.
char lineDrawingLetter(uint8_t arms) {
  switch (arms) {
    case ArmUp | ArmDown:
      return 'x';
    case ArmLeft | ArmRight:
      return 'q';
    case ArmDown | ArmRight:
      return 'l';
    case ArmDown | ArmLeft:
      return 'k';
    case ArmUp | ArmRight:
      return 'm';
    case ArmUp | ArmLeft:
      return 'j';
    case ArmUp | ArmDown | ArmRight:
      return 't';
    case ArmUp | ArmDown | ArmLeft:
      return 'u';
    case ArmDown | ArmLeft | ArmRight:
      return 'w';
    case ArmUp | ArmLeft | ArmRight:
      return 'v';
    // Four arms make the crossing, but 0 or a single arm ends here too, so test for arms first.
    default:
      return 'n';
  }
}

}  // namespace vt
