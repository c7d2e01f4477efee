// SPDX-License-Identifier: MIT
#include "screen/status_area.h"

#include <string>

#include "core/result_codes.h"
#include "screen/colours.h"

namespace vt {

namespace {
// Writes, clears, saves and restores the two status rows at fixed places relative to the current
// window, so the work window must be current. Messages set light magenta and leave it set, which a
// detail written next takes over. The I/O error report builds on both rows.
constexpr char Bell = 7;
}  // namespace

// The text goes through writeText, so control characters act; the error report's bell needs that.
void showStatus(Console& console, std::string_view text) {
  console.moveCursor(StatusColumn, StatusRow);
  console.clearToLineEnd();
  console.setForeground(Colour::LightMagenta);
  console.writeText(text);
  console.writeLine();
}

void showStatusText(Console& console, std::string_view text) {
  console.moveCursor(StatusColumn, StatusRow);
  console.clearToLineEnd();
  console.setForeground(Colour::LightMagenta);
  console.writeGlyphs(text.substr(0, StatusWidth));
  console.writeLine();
}

void showStatusDetail(Console& console, std::string_view text) {
  console.moveCursor(StatusColumn, StatusDetailRow);
  console.clearToLineEnd();
  // The detail shows file names, whose bytes are all ordinary characters; what is longer than
  // the row is cut at the box's edge.
  console.writeGlyphs(text.substr(0, StatusWidth));
}

void clearStatus(Console& console) {
  clearStatusMessage(console);
  console.moveCursor(StatusColumn, StatusDetailRow);
  console.clearToLineEnd();
}

// cellAt takes screen positions, so the window's origin is added: with the work window, row 6 + 18
// - 1 = 23 and columns 11 to 78, 68 cells.
std::vector<Cell> statusDetailCells(const Console& console) {
  std::vector<Cell> cells;
  const int row = console.windowTop() + StatusDetailRow - 1;
  const int right = console.windowLeft() + console.windowWidth() - 1;
  for (int column = console.windowLeft() + StatusColumn - 1; column <= right; ++column)
    cells.push_back(console.cellAt(column, row));
  return cells;
}

void restoreStatusDetail(Console& console, const std::vector<Cell>& cells) {
  const int foreground = console.foreground();
  const int background = console.background();
  console.moveCursor(StatusColumn, StatusDetailRow);
  for (const Cell& cell : cells) {
    console.setForeground(cell.foreground);
    console.setBackground(cell.background);
    // Written as a glyph, so a cell holding a control code is put back and not acted on.
    console.writeGlyphs(std::string(1, static_cast<char>(cell.character)));
  }
  console.setForeground(foreground);
  console.setBackground(background);
  console.moveCursor(StatusColumn, StatusDetailRow);
}

void clearStatusMessage(Console& console) {
  console.moveCursor(StatusColumn, StatusRow);
  console.clearToLineEnd();
}

void showIoErrorReport(Console& console, int code) {
  console.setForeground(Colour::LightMagenta);
  showStatus(console, std::string(1, Bell) + "*** I/O error encountered. Error code " +
                          std::to_string(code) + ". ***");
  showStatusDetail(console, "*** " + std::string(ioErrorMessage(code)) + ". ***");
}

Outcome reportResult(Console& console, int code) {
  // Only the low byte is shown, while the outcome keeps the whole code: 258 is reported as error 2
  // but returned as 258.
  if (code != Result::Ok) showIoErrorReport(console, code & 0xFF);
  return Outcome::failed(code);
}

}  // namespace vt
