// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/console.h"

namespace vt {

enum class ColourMode { None, Eight, Sixteen };

// A terminal's control strings and what it can do, looked up once. Empty strings are
// capabilities the terminal lacks.
struct TerminalControls {
  std::string moveTo, moveRight, stepBack, plain, bold, reverse, lineSetOn, lineSetOff;
  std::string hideCursor, showCursor, underlineCursor, clearScreen;
  std::array<std::string, 16> foreground;  // by PC colour; bright ones as bold on 8 colours
  std::array<std::string, 8> background;
  // Outside UTF-8: the character the terminal's line-drawing set has for each VT100 letter
  // (l, q, x ...), 0 where it has none.
  std::array<char, 128> lineSet{};
  ColourMode colourMode = ColourMode::None;
  bool utf8 = true;
  bool lastCellScrolls = false;     // writing the bottom right cell scrolls the screen
  bool erasesInBackground = false;  // a clear fills with the background colour set
};

// Turns the console's grid into the bytes that bring a terminal from what it shows to the
// grid: only cells that look different are sent, and colours, the line-drawing set and the
// cursor only when they change. Pure: it remembers what it sent; the caller writes the bytes.
class ScreenPainter {
 public:
  explicit ScreenPainter(TerminalControls controls) : controls_(std::move(controls)) {}

  const TerminalControls& controls() const { return controls_; }
  // What the terminal shows is unknown (at start, after a resize or a stop): the next paint
  // clears it first. Only cells within `terminal` are ever drawn.
  void restart(ScreenSize terminal);
  // Appends what brings the terminal to the console's grid and cursor.
  void paint(const Console& console, std::string& out);

 private:
  // What the terminal was last sent: where its cursor stands and the colours it writes with.
  struct Pen {
    int x = -1;  // 0-based; -1: unknown
    int y = -1;
    int look = -1;     // foreground | background << 4; -1: unknown
    int lineSet = -1;  // the line-drawing character set: -1 unknown, 0 off, 1 on
  };

  void clear(std::string& out);
  void paintCells(const Console& console, std::string& out);
  void writeCell(std::string& out, int x, int y, const Cell& cell);
  void movePen(std::string& out, int x, int y);
  bool blanksInPenBackground(int x1, int x2, int y) const;
  void setLook(std::string& out, int look);
  void setLineSet(std::string& out, bool on);
  void putGlyph(std::string& out, uint8_t character);
  void paintCursor(std::string& out, const Console& console);
  Cell& shownCell(int x, int y) { return shown_[static_cast<std::size_t>(y * gridColumns_ + x)]; }
  const Cell& shownCell(int x, int y) const {
    return shown_[static_cast<std::size_t>(y * gridColumns_ + x)];
  }

  const TerminalControls controls_;
  ScreenSize terminal_;
  bool mustClear_ = true;
  // What each cell of the grid looks like on the terminal; Unknown where that is not known.
  std::vector<Cell> shown_;
  int gridColumns_ = 0;
  bool cellsCurrent_ = false;
  uint64_t paintedRevision_ = 0;
  int shownCursor_ = -1;  // -1 unknown, 0 hidden, 1 visible
  bool underlineSent_ = false;
  Pen pen_;
};

}  // namespace vt
