// SPDX-License-Identifier: MIT
#include "app/progress_line.h"

#include "app/batch_options.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

namespace vt {

// The initialisers run in the order the members are declared, so clock_ is already filled when
// lastDrawn_ reads it. An empty clock gives 0 here and turns drawing off in due().
ProgressLine::ProgressLine(std::ostream& out, MillisClock clock)
    : out_(out), clock_(std::move(clock)), lastDrawn_(clock_ ? clock_() : 0) {}

void ProgressLine::update(int64_t printed, int64_t total) {
  if (!due()) return;
  draw(std::string(ProgramName) + ": printed " + std::to_string(printed) + " of " +
       std::to_string(total) + " rows");
}

void ProgressLine::show(const std::string& text) {
  if (due()) draw(text);
}

bool ProgressLine::due() {
  if (!clock_) return false;
  const int64_t now = clock_();
  if (now - lastDrawn_ < IntervalMillis) return false;
  // A yes also starts the next interval, so a caller that gets one must draw. Created at 1000, the
  // line may first appear at 1250; drawn at 1300, it waits until 1550.
  lastDrawn_ = now;
  return true;
}

void ProgressLine::draw(const std::string& text) {
  // Blanks cover what a longer earlier text left.
  const std::size_t width = std::max(text.size(), drawnWidth_);
  // After 30 characters, a text of 25 gets 5 blanks, and the width stays 30 until remove().
  out_ << '\r' << text << std::string(width - text.size(), ' ') << std::flush;
  drawnWidth_ = width;
}

void ProgressLine::remove() {
  if (drawnWidth_ == 0) return;
  out_ << '\r' << std::string(drawnWidth_, ' ') << '\r' << std::flush;
  drawnWidth_ = 0;
}

}  // namespace vt
