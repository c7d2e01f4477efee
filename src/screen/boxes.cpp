// SPDX-License-Identifier: MIT
#include "screen/boxes.h"

#include <string>

namespace vt {

namespace {

struct FrameGlyphs {
  char topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};

constexpr FrameGlyphs DoubleFrame{'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC'};
constexpr FrameGlyphs SingleFrame{'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'};

// The bottom bound is the fixed 25 rows of the main screen, not the screen height.
constexpr int FrameBottomLimit = 25;

void drawFrame(Console& console, int x1, int y1, int x2, int y2, const FrameGlyphs& g) {
  // Both corners belong to the frame and count from 1, so the smallest one is 2 by 2. The check
  // comes before any output, so a refused frame leaves the cursor alone too.
  if (x1 >= x2 || y1 >= y2 || x1 < 1 || y1 < 1 || y2 > FrameBottomLimit ||
      x2 > console.screenSize().columns)
    return;
  // Kept so that the caller's cursor is back in place after drawing.
  const int column = console.cursorColumn();
  const int row = console.cursorRow();
  // The corners are added separately: from column 1 to 80 the edge has 78 characters.
  const std::string edge(static_cast<std::size_t>(x2 - x1 - 1), g.horizontal);
  console.moveCursor(x1, y1);
  console.writeText(g.topLeft + edge + g.topRight);
  // Each side gets its own moveCursor, because writing in a window's last column wraps the cursor
  // to the next row.
  for (int y = y1 + 1; y < y2; ++y) {
    console.moveCursor(x2, y);
    console.writeText(std::string(1, g.vertical));
    console.moveCursor(x1, y);
    console.writeText(std::string(1, g.vertical));
  }
  console.moveCursor(x1, y2);
  console.writeText(g.bottomLeft + edge + g.bottomRight);
  console.moveCursor(column, row);
}

}  // namespace

void drawDoubleBox(Console& console, int x1, int y1, int x2, int y2) {
  drawFrame(console, x1, y1, x2, y2, DoubleFrame);
}

void drawSingleBox(Console& console, int x1, int y1, int x2, int y2) {
  drawFrame(console, x1, y1, x2, y2, SingleFrame);
}

}  // namespace vt
