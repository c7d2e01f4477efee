// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "screen/console.h"

namespace vt::test {

// A row of code page 437 bytes with its line characters and guillemets shown as UTF-8, so an
// expected picture in a test reads like the screen.
inline std::string readable(const std::string& row) {
  static constexpr std::array<std::pair<unsigned char, const char*>, 14> glyphs{{
      {201, "╔"},
      {205, "═"},
      {187, "╗"},
      {186, "║"},
      {200, "╚"},
      {188, "╝"},
      {218, "┌"},
      {196, "─"},
      {191, "┐"},
      {179, "│"},
      {192, "└"},
      {217, "┘"},
      {174, "«"},
      {175, "»"},
  }};
  std::string out;
  for (unsigned char c : row) {
    const auto* glyph =
        std::find_if(glyphs.begin(), glyphs.end(), [c](const auto& g) { return g.first == c; });
    if (glyph != glyphs.end())
      out += glyph->second;
    else
      out += static_cast<char>(c);
  }
  return out;
}

// A row without its trailing blanks.
inline std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

inline std::string readableRow(const Console& console, int screenY) {
  return readable(console.rowText(screenY));
}

// The foreground of each cell of a screen row as one letter: '.' light grey, 'y' yellow,
// 'c' light cyan, 'g' light green, 'm' light magenta, '?' any other.
inline std::string colourRow(const Console& console, int screenY) {
  std::string out;
  for (int x = 1; x <= console.columns(); ++x) {
    const int colour = console.cellAt(x, screenY).foreground;
    out += colour == 7    ? '.'
           : colour == 14 ? 'y'
           : colour == 11 ? 'c'
           : colour == 10 ? 'g'
           : colour == 13 ? 'm'
                          : '?';
  }
  return out;
}

}  // namespace vt::test
