// SPDX-License-Identifier: MIT
#include "platform/terminal/screen_painter.h"

#include <algorithm>

#include "platform/terminal/cp437.h"
#include "platform/terminal/terminfo.h"

namespace vt {

namespace {

// What no cell of the grid holds: a cell marked so is sent whatever the grid has there.
constexpr Cell Unknown{0, 255, 255};
constexpr Cell BlankOnBlack{' ', 7, 0};

// A blank shows no foreground, so blanks of one background look alike.
bool looksAlike(const Cell& a, const Cell& b) {
  return a.character == b.character && a.background == b.background &&
         (a.foreground == b.foreground || a.character == ' ');
}

int lookOf(const Cell& cell) {
  return (cell.foreground & 15) | (cell.background & 7) << 4;
}

}  // namespace

void ScreenPainter::restart(ScreenSize terminal) {
  terminal_ = terminal;
  mustClear_ = true;
  shownCursor_ = -1;
  underlineSent_ = false;
  pen_ = Pen{};
}

void ScreenPainter::paint(const Console& console, std::string& out) {
  if (gridColumns_ != console.columns() ||
      shown_.size() !=
          static_cast<std::size_t>(console.columns()) * static_cast<std::size_t>(console.rows())) {
    gridColumns_ = console.columns();
    shown_.assign(
        static_cast<std::size_t>(console.columns()) * static_cast<std::size_t>(console.rows()),
        Unknown);
    cellsCurrent_ = false;
  }
  if (mustClear_) clear(out);
  if (!cellsCurrent_ || console.revision() != paintedRevision_) paintCells(console, out);
  paintCursor(out, console);
}

// A clear is far shorter than blanks cell by cell. Where it fills with the colour set, the
// terminal is black after it, as the PC screen is; where it does not, every cell is sent.
void ScreenPainter::clear(std::string& out) {
  mustClear_ = false;
  cellsCurrent_ = false;
  std::fill(shown_.begin(), shown_.end(), Unknown);
  if (controls_.clearScreen.empty()) return;
  setLook(out, lookOf(BlankOnBlack));
  out += controls_.clearScreen;
  pen_.x = pen_.y = 0;
  if (!controls_.erasesInBackground && controls_.colourMode != ColourMode::None) return;
  std::fill(shown_.begin(), shown_.end(), BlankOnBlack);
}

void ScreenPainter::paintCells(const Console& console, std::string& out) {
  cellsCurrent_ = true;
  paintedRevision_ = console.revision();
  const int rows = std::min(console.rows(), terminal_.rows);
  const int columns = std::min(console.columns(), terminal_.columns);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      if (controls_.lastCellScrolls && y == terminal_.rows - 1 && x == terminal_.columns - 1)
        continue;
      const Cell& cell = console.cellAt(x + 1, y + 1);
      Cell& seen = shownCell(x, y);
      if (looksAlike(cell, seen)) continue;
      writeCell(out, x, y, cell);
      seen = cell;
    }
  }
}

// After the last column the terminal's cursor waits to wrap: its place is unknown.
void ScreenPainter::writeCell(std::string& out, int x, int y, const Cell& cell) {
  movePen(out, x, y);
  // A blank needs only its background; the foreground stays as it is.
  const bool blank = cell.character == ' ' && pen_.look >= 0;
  setLook(out, blank ? (pen_.look & 15) | (cell.background & 7) << 4 : lookOf(cell));
  putGlyph(out, cell.character);
  pen_.x = x + 1 < terminal_.columns ? x + 1 : -1;
}

// The shortest way along a row: over blanks that are already there, a step right by a count,
// or a move to the cell.
void ScreenPainter::movePen(std::string& out, int x, int y) {
  if (pen_.x == x && pen_.y == y) return;
  std::string move = terminfo::withNumbers(controls_.moveTo, y, x);
  if (pen_.y == y && pen_.x >= 0 && x > pen_.x) {
    const std::string right = terminfo::withNumber(controls_.moveRight, x - pen_.x);
    if (!right.empty() && right.size() < move.size()) move = right;
    const auto gap = static_cast<std::size_t>(x - pen_.x);
    if (gap < move.size() && blanksInPenBackground(pen_.x, x - 1, y)) move.assign(gap, ' ');
  } else if (pen_.y == y && pen_.x == x + 1 && !controls_.stepBack.empty()) {
    move = controls_.stepBack;
  }
  out += move;
  pen_.x = x;
  pen_.y = y;
}

bool ScreenPainter::blanksInPenBackground(int x1, int x2, int y) const {
  if (pen_.look < 0 || pen_.lineSet == 1) return false;
  for (int x = x1; x <= x2; ++x) {
    const Cell& cell = shownCell(x, y);
    if (cell.character != ' ' || cell.background != pen_.look >> 4) return false;
  }
  return true;
}

// Only the colours that differ from the pen's are sent; bold and reverse can only be turned
// off all at once, with the plain rendition.
void ScreenPainter::setLook(std::string& out, int look) {
  if (look == pen_.look) return;
  const TerminalControls& c = controls_;
  const int fg = look & 15;
  const int bg = look >> 4;
  int oldFg = pen_.look < 0 ? -1 : pen_.look & 15;
  int oldBg = pen_.look < 0 ? -1 : pen_.look >> 4;
  if (c.colourMode != ColourMode::Sixteen &&
      (oldFg < 0 || ((fg ^ oldFg) & 8) != 0 || c.colourMode == ColourMode::None)) {
    out += c.plain + ((fg & 8) ? c.bold : "");
    if (c.colourMode == ColourMode::None && bg != 0) out += c.reverse;
    oldFg = oldBg = -1;
    pen_.lineSet = -1;
  }
  if (c.colourMode != ColourMode::None) {
    if (fg != oldFg) out += c.foreground[static_cast<std::size_t>(fg)];
    if (bg != oldBg) out += c.background[static_cast<std::size_t>(bg)];
  }
  pen_.look = look;
}

void ScreenPainter::setLineSet(std::string& out, bool on) {
  if (pen_.lineSet == (on ? 1 : 0)) return;
  out += on ? controls_.lineSetOn : controls_.lineSetOff;
  pen_.lineSet = on ? 1 : 0;
}

void ScreenPainter::putGlyph(std::string& out, uint8_t character) {
  if (controls_.utf8) return appendUtf8(out, cp437ToUnicode(character));
  const NarrowGlyph glyph = cp437ToNarrow(character);
  const char line =
      glyph.arms ? controls_.lineSet[static_cast<std::size_t>(lineDrawingLetter(glyph.arms))] : 0;
  setLineSet(out, line != 0);
  out += line ? line : cp437ToAscii(character);
}

// The cursor shape stays while the cursor is hidden, so the underline is sent once.
void ScreenPainter::paintCursor(std::string& out, const Console& console) {
  const int visible = console.cursorVisible() ? 1 : 0;
  if (visible) movePen(out, console.screenCursorX() - 1, console.screenCursorY() - 1);
  if (visible == shownCursor_) return;
  out += visible ? controls_.showCursor : controls_.hideCursor;
  if (visible && !underlineSent_) out += controls_.underlineCursor;
  underlineSent_ = underlineSent_ || visible;
  shownCursor_ = visible;
}

}  // namespace vt
