// SPDX-License-Identifier: MIT
#include "commands/print_progress.h"

#include <utility>

#include "screen/colours.h"
#include "screen/status_area.h"

namespace vt {

PrintProgress::PrintProgress(Console& console, MillisClock clock)
    : console_(console),
      clock_(std::move(clock)),
      lastDrawn_(clock_ ? clock_() : 0),
      lastKeyCheck_(lastDrawn_),
      keptBefore_(console.keysKept()) {}

bool PrintProgress::rowPrinted(int64_t printed, int64_t total) {
  // After the last row nothing is left to stop, and an Esc then is the command loop's.
  if (printed >= total) return true;
  const int64_t now = clock_ ? clock_() : 0;
  if (clock_ && now - lastDrawn_ >= IntervalMillis) {
    lastDrawn_ = now;
    draw("Printing row " + std::to_string(printed + 1) + " of " + std::to_string(total) +
         ". Esc cancels.");
  }
  return !escapeTyped(now);
}

void PrintProgress::finish() {
  if (!drawn_) return;
  restoreStatusDetail(console_, hidden_);
  drawn_ = false;
}

bool PrintProgress::escapeTyped(int64_t now) {
  if (clock_ && now - lastKeyCheck_ < KeyCheckMillis) return false;
  lastKeyCheck_ = now;
  return console_.escapeTypedFirst(keptBefore_);
}

// The next rows may wait for the printer, so the row is on the terminal before they go.
void PrintProgress::draw(const std::string& text) {
  if (!drawn_) hidden_ = statusDetailCells(console_);
  console_.setForeground(Colour::LightMagenta);
  showStatusDetail(console_, text);
  console_.flush();
  drawn_ = true;
}

}  // namespace vt
