// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

constexpr std::size_t MessageWidth = 34;
constexpr std::size_t FileNameWidth = 50;
constexpr std::size_t PrinterNameWidth = 4;
constexpr int MessageLineCount = 5;

// The five lines of one label, [0] the first.
using LabelLines = std::array<std::string, MessageLineCount>;

// Texts are single-byte code page 437 strings with a fixed capacity; storing a longer
// text keeps its first characters.
inline void storeText(std::string& target, std::string_view value, std::size_t capacity) {
  target.assign(value.substr(0, capacity));
}

// Only the letters a to z change; code page 437 has no case rules the program relies on.
inline char upperCaseLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only the letters A to Z change, for names written in any letter case.
inline char lowerCaseLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Every letter a to z in upper case; other bytes, code page 437 letters included, stay.
inline void upperCaseLetters(std::string& text) {
  for (char& c : text) c = upperCaseLetter(c);
}

constexpr int PrinterCount = 3;

// The printer number 0 to 2 of "LPT1" to "LPT3" in any letter case; nothing for any other
// name.
std::optional<int> printerNumberOf(std::string_view name);
// "LPT1" to "LPT3" for printers 0 to 2; empty for any other.
std::string_view printerNameOf(int printer);

// The label and its layout as the user composes them: the five lines, the sheet they are
// printed on and the printer, and the message file they are kept in.
struct LabelJob {
  LabelLines lines;      // lines[0] is message line 1
  std::string fileName;  // at most FileNameWidth
  int columnCount = 1;
  int startColumn = 1;
  int printAmount = 1;  // rows of labels
  int printer = 0;      // 0 to 2, for LPT1 to LPT3

  // "LPT1" to "LPT3": the device name of the printer.
  std::string_view printerName() const;

  std::string& line(int number) { return lines[static_cast<std::size_t>(number - 1)]; }
  const std::string& line(int number) const { return lines[static_cast<std::size_t>(number - 1)]; }
};

}  // namespace vt
