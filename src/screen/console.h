// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/console_device.h"

namespace vt {

struct Cell {
  uint8_t character = ' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The text console: a grid of cells the size of the screen at start, a current window,
// a cursor and a colour pair. Positions are 1-based and relative to the window unless a
// name says "screen".
class Console {
 public:
  static constexpr int ReadLineCapacity = 126;
  // The largest grid the console holds; a larger screen is refused at start.
  static constexpr int MaxColumns = 1024;
  static constexpr int MaxRows = 1024;

  // The grid takes the size, brought within 1 and the largest.
  Console(ScreenSize size, ConsoleDevice& device);

  ScreenSize screenSize();
  int columns() const { return columns_; }
  int rows() const { return rows_; }

  void setWindow(int x1, int y1, int x2, int y2);
  void moveCursor(int x, int y);
  int cursorColumn() const { return cursorX_; }
  int cursorRow() const { return cursorY_; }
  int windowWidth() const { return winX2_ - winX1_ + 1; }
  int windowHeight() const { return winY2_ - winY1_ + 1; }
  int windowLeft() const { return winX1_; }
  int windowTop() const { return winY1_; }

  void clearWindow();
  void clearToLineEnd();
  void setForeground(int colour) { foreground_ = static_cast<uint8_t>(colour & 15); }
  void setBackground(int colour) { background_ = static_cast<uint8_t>(colour & 7); }
  int foreground() const { return foreground_; }
  int background() const { return background_; }

  void writeText(std::string_view text);
  // Stores every byte as its glyph, control characters too, so a text from a file cannot
  // move the cursor or sound the bell.
  void writeGlyphs(std::string_view text);
  void writeLine();
  // In a paste only characters count, and its first line break ends what it gives: the rest
  // of that paste is dropped. The end of the keys ends the line as Enter does.
  std::string readLine(int max);
  uint8_t readChar();
  // One keystroke, waiting for it; the raw form under readChar and getKeyCode. The display
  // shows the grid before any wait. Once the device has told the end of the keys, every read
  // gives that end again at once, so that each reader stops and the program ends.
  KeyEvent readKey();
  bool inputEnded() const { return end_.ended; }
  // The exit code the end of the keys asks for; 0 before it.
  int endCode() const { return end_.exitCode; }
  // The keys still to come of this paste are read and dropped.
  void dropPaste(uint8_t paste) { droppedPaste_ = paste; }
  // The display shows the grid now: for a step that may take long or wait for something
  // other than a key.
  void flush() { device_.show(*this); }
  // For a long command: takes the keys typed meanwhile without waiting and keeps them, in
  // order, for later reads. Whether the first key typed since the command began, the one
  // after the `keptBefore` keys kept then, is a typed Esc; that Esc is taken away. Any other
  // key typed first, a pasted Esc too, leaves a later Esc to be read in its turn.
  bool escapeTypedFirst(std::size_t keptBefore);
  // How many keys are kept so, not read yet.
  std::size_t keysKept() const { return typedAhead_.size(); }
  void setBreakCheck(bool on) { device_.setBreakCheck(on); }

  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }
  void enterFullScreen();

  // Screen positions, 1-based, for the display and the tests.
  const Cell& cellAt(int screenX, int screenY) const;
  std::string rowText(int screenY) const;
  int screenCursorX() const { return winX1_ + cursorX_ - 1; }
  int screenCursorY() const { return winY1_ + cursorY_ - 1; }
  // Bumped on every change of a cell, so a display can tell whether to repaint.
  uint64_t revision() const { return revision_; }

 private:
  Cell& cell(int screenX, int screenY);
  void putCharacter(uint8_t character);
  void storeCharacter(uint8_t character);
  void nextRow();
  void scrollWindowUp();
  void blankRow(int screenY, int fromScreenX);
  void eraseEcho();
  void output(std::string_view bytes);

  ConsoleDevice& device_;
  int columns_;
  int rows_;
  std::vector<Cell> cells_;
  int winX1_ = 1, winY1_ = 1, winX2_, winY2_;
  int cursorX_ = 1, cursorY_ = 1;
  uint8_t foreground_ = 7;
  uint8_t background_ = 0;
  bool cursorVisible_ = true;
  bool fullScreen_ = false;
  int pendingScanCode_ = -1;
  uint64_t revision_ = 0;
  std::deque<KeyEvent> typedAhead_;  // taken by escapeTypedFirst, not read yet
  uint8_t droppedPaste_ = 0;
  KeyEvent end_;
};

}  // namespace vt
