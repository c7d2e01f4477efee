#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// The glyph a code page 437 byte shows on the PC screen; 0-31 and 127 are pictures, never
// control characters, so any byte can be drawn safely.
char32_t cp437ToUnicode(uint8_t code);

// The code page 437 byte of a typed character: ASCII itself, others from 128 to 255 when the
// code page has them. The pictures of 0-31 and 127 are not accepted, so typing one never
// produces a control code.
std::optional<uint8_t> unicodeToCp437(char32_t character);

void appendUtf8(std::string& out, char32_t character);
std::string cp437ToUtf8(std::string_view text);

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
