// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// Code page 437, the program's single-byte character set, against Unicode.

// The glyph a code page 437 byte shows on the PC screen; 0-31 and 127 are pictures, never
// control characters, so any byte can be drawn safely.
char32_t cp437ToUnicode(uint8_t code);

// The code page 437 byte of a character: ASCII itself, others from 128 to 255 when the code
// page has them. The pictures of 0-31 and 127 are not accepted, so no text taken in ever
// produces a control code.
std::optional<uint8_t> unicodeToCp437(char32_t character);

void appendUtf8(std::string& out, char32_t character);
std::string cp437ToUtf8(std::string_view text);
// A label's code page 437 text (the full screen's, a message file's) as the print pipeline
// takes it, in UTF-8: a byte below 0x80 stays itself, control bytes included, so that a raw
// printer in code page 437 gets them as before; one from 0x80 up is its character.
std::string cp437TextToUtf8(std::string_view text);
// A label's UTF-8 text as pages draw it: each control character (U+0000-U+001F, U+007F) as
// the picture the PC shows for its byte.
std::string withControlPictures(std::string_view utf8);

// The first character of UTF-8 text and how many bytes it takes. A byte that does not
// begin a well-formed sequence (a stray continuation byte, an overlong form, a surrogate, a
// sequence cut short) is invalid on its own and takes one byte.
struct Utf8Character {
  char32_t character = 0;
  std::size_t length = 1;
  bool valid = false;
};
Utf8Character decodeUtf8(std::string_view text);

// Text from outside (an argument, a name from a list or a variable) for a message: a control
// character in it must not reach a terminal, so each becomes "?": the bytes 0-31 and 127, and
// U+0080 to U+009F in UTF-8 or as a byte of their own.
std::string printableText(std::string_view text);

}  // namespace vt
