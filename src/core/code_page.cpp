// SPDX-License-Identifier: MIT
#include "core/code_page.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vt {

namespace {

// Converts between code page 437 and Unicode, and writes and reads UTF-8 a character at a time.
// This one table serves both directions: cp437ToUnicode indexes it by byte, and unicodeToCp437
// searches a sorted copy of its upper half, so an entry's position is its code. The conversions to
// UTF-8 write through appendUtf8, and printableText walks its input with decodeUtf8. Control codes
// become pictures from the table in some functions, pass unchanged in cp437TextToUtf8 and turn
// into '?' in printableText.
constexpr std::array<char16_t, 256> Glyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 32
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 40
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 48
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 56
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 64
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 72
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 80
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 88
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 96
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 104
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 112
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 120
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

bool isContinuation(char c) {
  // The top two bits must be 10: 0xA9 passes, while a lead byte such as 0xC3 does not.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of the sequence a lead byte begins and the bits it carries; length 0 for a
// byte that begins none.
struct Lead {
  std::size_t length = 0;
  char32_t bits = 0;
};
Lead leadOf(unsigned char byte) {
  if (byte < 0x80) return {1, byte};
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms, and bytes from 0xF5
  // on because they would pass U+10FFFF.
  if (byte >= 0xC2 && byte <= 0xDF) return {2, byte & 0x1Fu};
  if (byte >= 0xE0 && byte <= 0xEF) return {3, byte & 0x0Fu};
  if (byte >= 0xF0 && byte <= 0xF4) return {4, byte & 0x07u};
  return {};
}

// The smallest character each length may carry, so that overlong forms are refused.
constexpr std::array<char32_t, 5> SmallestOfLength = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

char32_t cp437ToUnicode(uint8_t code) {
  // Any byte is a valid index. Codes below 0x20 give their pictures, not control characters: 0x0A
  // becomes U+25D9.
  return Glyphs[code];
}

std::optional<uint8_t> unicodeToCp437(char32_t character) {
  // ASCII keeps its code. Below 0x20 and at 0x7F nothing is matched, and the pictures of those
  // codes are not searched either: U+263A gives no code although cp437ToUnicode(1) returns it.
  if (character >= 0x20 && character < 0x7F) return static_cast<uint8_t>(character);
  // The upper half by character, for a lookup as quick as a list of names needs.
  struct Entry {
    char16_t character;
    uint8_t code;
  };
  // Built once, on the first call, and read-only afterwards.
  static const std::array<Entry, 128> upperHalf = [] {
    std::array<Entry, 128> entries{};
    for (std::size_t at = 0; at < entries.size(); ++at)
      entries[at] = {Glyphs[at + 128], static_cast<uint8_t>(at + 128)};
    // The binary search below relies on this order.
    std::ranges::sort(entries, {}, &Entry::character);
    return entries;
  }();
  // The entry is widened rather than the argument narrowed; cut to 16 bits, U+100E9 would match
  // U+00E9.
  const auto found = std::ranges::lower_bound(upperHalf, character, {}, [](const Entry& entry) {
    return static_cast<char32_t>(entry.character);
  });
  // lower_bound stops at the first entry not below the character, so equality still has to be
  // checked: U+0141 lands on U+0192 and has no code.
  if (found == upperHalf.end() || found->character != character) return std::nullopt;
  return found->code;
}

// The range is not checked, so the caller must pass a character UTF-8 can carry. U+00E9 takes the
// second branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  // Every byte goes through the table, so a line feed comes out as a picture; cp437TextToUtf8
  // keeps it as a line feed.
  for (char c : text) appendUtf8(out, cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

std::string cp437TextToUtf8(std::string_view text) {
  std::string out;
  // A lower bound only: each byte from 0x80 on grows to two or three.
  out.reserve(text.size());
  for (const char c : text) {
    const auto code = static_cast<uint8_t>(c);
    if (code < 0x80)
      out += c;
    else
      appendUtf8(out, cp437ToUnicode(code));
  }
  return out;
}

std::string withControlPictures(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char c : utf8) {
    const auto code = static_cast<uint8_t>(c);
    // Working by bytes is enough, as every byte of a multi-byte UTF-8 character is 0x80 or above
    // and is copied unchanged.
    if (code < 0x20 || code == 0x7F)
      appendUtf8(out, cp437ToUnicode(code));
    else
      out += c;
  }
  return out;
}

Utf8Character decodeUtf8(std::string_view text) {
  const Utf8Character invalid;
  if (text.empty()) return invalid;
  const Lead lead = leadOf(static_cast<unsigned char>(text[0]));
  const std::size_t length = lead.length;
  char32_t character = lead.bits;
  // A sequence cut off by the end of the text is invalid; checking here also keeps the loop's
  // reads within it.
  if (length == 0 || text.size() < length) return invalid;
  for (std::size_t at = 1; at < length; ++at) {
    if (!isContinuation(text[at])) return invalid;
    // Each further byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    character = (character << 6) | (static_cast<unsigned char>(text[at]) & 0x3Fu);
  }
  const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
  // The length is 1 to 4 here, so the index is in range. E0 80 AF is refused because it carries
  // 0x2F, below the 0x800 that three bytes must reach.
  if (character < SmallestOfLength[length] || surrogate || character > 0x10FFFF) return invalid;
  return {character, length, true};
}

namespace {

// C0, DEL and C1: U+009B (or a byte 0x9B on a terminal that is not UTF-8) begins a control
// sequence as Esc [ does.
bool isControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

}  // namespace

std::string printableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    // A byte that begins no character is judged as a character of its own.
    const Utf8Character next = decodeUtf8(text);
    // So a lone 0x9B turns into '?', while a lone 0xE9 is copied as it stands and the result need
    // not be valid UTF-8.
    const char32_t character = next.valid ? next.character : static_cast<unsigned char>(text[0]);
    if (isControl(character))
      out += '?';
    else
      out += text.substr(0, next.length);
    // An invalid character's length is used as well, so it must be at least 1 for the loop to end.
    text.remove_prefix(next.length);
  }
  return out;
}

}  // namespace vt
