#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

constexpr std::size_t MessageWidth = 34;
constexpr std::size_t FileNameWidth = 50;
constexpr std::size_t EditBufferWidth = 255;
constexpr std::size_t PrinterNameWidth = 4;
constexpr int MessageLineCount = 5;

// Texts are single-byte code page 437 strings with a fixed capacity; storing a longer
// text keeps its first characters.
inline void storeText(std::string& target, std::string_view value, std::size_t capacity) {
  target.assign(value.substr(0, capacity));
}

// Only the letters a to z change; code page 437 has no case rules the program relies on.
inline char upperCaseLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The one record of working state; every command reads and writes it in place.
struct LabelJob {
  int16_t screenColumns = 0;
  int16_t screenRows = 0;
  bool skipPathPrompt = false;
  bool quitRequested = false;
  std::string editBuffer;                           // at most EditBufferWidth
  std::array<std::string, MessageLineCount> lines;  // lines[0] is message line 1
  std::string fileName;                             // at most FileNameWidth
  int16_t startColumn = 1;
  int16_t columnCount = 1;
  int16_t lastStatus = 0;
  int16_t editLineNumber = 0;
  int16_t printerPort = 0;
  int32_t printAmount = 1;
  std::string printerName = "LPT1";  // at most PrinterNameWidth

  std::string& line(int number) { return lines[static_cast<std::size_t>(number - 1)]; }
  const std::string& line(int number) const { return lines[static_cast<std::size_t>(number - 1)]; }
};

}  // namespace vt
