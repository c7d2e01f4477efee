// SPDX-License-Identifier: MIT
#include "screen/console.h"

#include <algorithm>

namespace vt {

namespace {
constexpr uint8_t Bell = 7;
constexpr uint8_t Backspace = 8;
constexpr uint8_t LineFeed = 10;
constexpr uint8_t CarriageReturn = 13;
constexpr uint8_t Escape = 27;
}  // namespace

// The cells and the window's far corner take the clamped size, so there is at least one cell.
Console::Console(ScreenSize size, ConsoleDevice& device)
    : device_(device),
      columns_(std::clamp(size.columns, 1, MaxColumns)),
      rows_(std::clamp(size.rows, 1, MaxRows)),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)),
      winX2_(columns_),
      winY2_(rows_) {}

// Asks the device, so the answer can differ from the clamped columns_ and rows_ that bound the
// cells.
ScreenSize Console::screenSize() {
  return device_.screenSize();
}

// Takes screen coordinates from 1, both corners included, and puts the cursor in the window's top
// left corner. A window that does not fit is ignored and the old one stays.
void Console::setWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x1 > x2 || y1 > y2 || x2 > columns_ || y2 > rows_) return;
  winX1_ = x1;
  winY1_ = y1;
  winX2_ = x2;
  winY2_ = y2;
  cursorX_ = 1;
  cursorY_ = 1;
}

// Coordinates are relative to the window; a position outside it leaves the cursor where it was.
void Console::moveCursor(int x, int y) {
  if (x < 1 || y < 1 || x > windowWidth() || y > windowHeight()) return;
  cursorX_ = x;
  cursorY_ = y;
}

// Cells are stored row by row: with 80 columns, column 3 of row 2 is index 82. Nothing is checked
// here, so callers must keep to the screen.
Cell& Console::cell(int screenX, int screenY) {
  return cells_[static_cast<std::size_t>((screenY - 1) * columns_ + (screenX - 1))];
}

const Cell& Console::cellAt(int screenX, int screenY) const {
  return cells_[static_cast<std::size_t>((screenY - 1) * columns_ + (screenX - 1))];
}

std::string Console::rowText(int screenY) const {
  std::string text;
  for (int x = 1; x <= columns_; ++x)
    text.push_back(static_cast<char>(cellAt(x, screenY).character));
  return text;
}

void Console::blankRow(int screenY, int fromScreenX) {
  for (int x = fromScreenX; x <= winX2_; ++x)
    cell(x, screenY) = Cell{' ', foreground_, background_};
  // Goes up with each change of cells, here and in storeCharacter and eraseEcho.
  ++revision_;
}

void Console::clearWindow() {
  for (int y = winY1_; y <= winY2_; ++y) blankRow(y, winX1_);
  cursorX_ = 1;
  cursorY_ = 1;
}

void Console::clearToLineEnd() {
  blankRow(screenCursorY(), screenCursorX());
}

void Console::scrollWindowUp() {
  // Goes from the top down, so each row is copied before it is overwritten.
  for (int y = winY1_; y < winY2_; ++y)
    for (int x = winX1_; x <= winX2_; ++x) cell(x, y) = cell(x, y + 1);
  blankRow(winY2_, winX1_);
}

void Console::nextRow() {
  if (cursorY_ < windowHeight())
    ++cursorY_;
  else
    scrollWindowUp();
}

void Console::putCharacter(uint8_t character) {
  switch (character) {
    case Bell:
      device_.bell();
      return;
    case Backspace:
      if (cursorX_ > 1) --cursorX_;
      return;
    case LineFeed:
      nextRow();
      return;
    case CarriageReturn:
      cursorX_ = 1;
      return;
    default:
      storeCharacter(character);
  }
}

void Console::storeCharacter(uint8_t character) {
  cell(screenCursorX(), screenCursorY()) = Cell{character, foreground_, background_};
  ++revision_;
  // The wrap comes as soon as the last column is filled, so a character in the window's bottom
  // right cell scrolls the window at once.
  if (++cursorX_ > windowWidth()) {
    cursorX_ = 1;
    nextRow();
  }
}

void Console::output(std::string_view bytes) {
  if (!fullScreen_) device_.passThrough(bytes);
}

// Outside the full screen the bytes go to the device as they are; in both modes the cells follow
// them.
void Console::writeText(std::string_view text) {
  output(text);
  for (char c : text) putCharacter(static_cast<uint8_t>(c));
}

// Only drawn in the full screen, so nothing is passed through.
void Console::writeGlyphs(std::string_view text) {
  for (char c : text) storeCharacter(static_cast<uint8_t>(c));
}

void Console::writeLine() {
  output("\r\n");
  cursorX_ = 1;
  nextRow();
}

void Console::enterFullScreen() {
  fullScreen_ = true;
  device_.enterFullScreen();
}

KeyEvent Console::readKey() {
  // Once input has ended, later calls return the same end without waiting on the device.
  if (end_.ended) return end_;
  for (;;) {
    KeyEvent key;
    if (typedAhead_.empty()) {
      key = device_.waitKey(*this);
      if (key.ended) end_ = key;
    } else {
      key = typedAhead_.front();
      typedAhead_.pop_front();
    }
    // Skips what is left of a paste given up by dropPaste; the first key from elsewhere ends the
    // skipping.
    if (key.paste != 0 && key.paste == droppedPaste_) continue;
    droppedPaste_ = 0;
    return key;
  }
}

// Moves the waiting keys into typedAhead_, then looks at the one after the first keptBefore. With
// keptBefore 2 and A, B, Escape, C queued, it removes the Escape and leaves A, B, C for readKey. A
// pasted Escape does not count.
bool Console::escapeTypedFirst(std::size_t keptBefore) {
  while (std::optional<KeyEvent> key = device_.typedKey()) typedAhead_.push_back(*key);
  if (typedAhead_.size() <= keptBefore) return false;
  const auto first = typedAhead_.begin() + static_cast<std::ptrdiff_t>(keptBefore);
  if (first->character != Escape || first->paste != 0) return false;
  typedAhead_.erase(first);
  return true;
}

// A key without a character takes two calls: the first returns 0, the next its scan code. While
// none is pending, pendingScanCode_ is negative.
uint8_t Console::readChar() {
  if (pendingScanCode_ >= 0) {
    auto scanCode = static_cast<uint8_t>(pendingScanCode_);
    pendingScanCode_ = -1;
    return scanCode;
  }
  KeyEvent key = readKey();
  if (key.character == 0) pendingScanCode_ = key.scanCode;
  return key.character;
}

// Removes the last echoed character, which may stand at the end of the row above when the
// echo wrapped; a plain backspace stops at the left edge and would leave it on screen.
void Console::eraseEcho() {
  output("\b \b");
  if (cursorX_ > 1) {
    --cursorX_;
  } else if (cursorY_ > 1) {
    cursorX_ = windowWidth();
    --cursorY_;
  } else {
    return;
  }
  cell(screenCursorX(), screenCursorY()) = Cell{' ', foreground_, background_};
  ++revision_;
}

// The limit max applies only to the result: with max 3, typing ABCDE shows all five and returns
// "ABC". A negative max gives an empty string. If input ends, what was typed so far is returned.
std::string Console::readLine(int max) {
  std::string typed;
  for (;;) {
    KeyEvent key = readKey();
    if (key.ended) break;
    uint8_t c = key.character;
    if (c == 0) continue;  // keys without a character are ignored whole
    // A pasted line end does not accept the line: the rest of the paste is dropped, and a typed
    // Enter is still needed.
    if (key.paste != 0 && c == CarriageReturn) {
      dropPaste(key.paste);
      continue;
    }
    // Pasted control characters are ignored, so a paste cannot erase what was typed.
    if (key.paste != 0 && c < 32) continue;
    if (c == CarriageReturn) break;
    if (c == Backspace) {
      if (!typed.empty()) {
        typed.pop_back();
        eraseEcho();
      }
    } else if (c == Escape) {
      for (; !typed.empty(); typed.pop_back()) eraseEcho();
    } else if (c >= 32 && typed.size() < ReadLineCapacity) {
      typed.push_back(static_cast<char>(c));
      writeText(std::string_view(&typed.back(), 1));
    }
  }
  writeLine();
  return typed.substr(0, static_cast<std::size_t>(std::max(max, 0)));
}

}  // namespace vt
