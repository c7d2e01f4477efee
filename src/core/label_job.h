#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

constexpr std::size_t MessageWidth = 34;
constexpr std::size_t FileNameWidth = 50;
constexpr std::size_t EditBufferWidth = 255;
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
std::optional<int16_t> printerPortOf(std::string_view name);
// "LPT1" to "LPT3" for ports 0 to 2; empty for any other.
std::string_view printerNameOf(int port);

// The one record of working state; every command reads and writes it in place.
struct LabelJob {
  int16_t screenColumns = 0;
  int16_t screenRows = 0;
  bool skipPathPrompt = false;
  bool quitRequested = false;
  std::string editBuffer;  // at most EditBufferWidth
  LabelLines lines;        // lines[0] is message line 1
  std::string fileName;    // at most FileNameWidth
  int16_t startColumn = 1;
  int16_t columnCount = 1;
  int16_t lastStatus = 0;
  int16_t editLineNumber = 0;
  int16_t printerPort = 0;  // 0 to 2, for LPT1 to LPT3
  int32_t printAmount = 1;

  // "LPT1" to "LPT3": the device name of printerPort.
  std::string_view printerName() const;

  std::string& line(int number) { return lines[static_cast<std::size_t>(number - 1)]; }
  const std::string& line(int number) const { return lines[static_cast<std::size_t>(number - 1)]; }
};

}  // namespace vt
