// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/clock.h"

namespace vt {

// Runs with more rows than this show a progress line, when standard error is a terminal.
constexpr int64_t ProgressMinimumRows = 500;

// How far a long run has come, on one terminal line redrawn in place at most a few times a
// second; nothing is drawn before the first interval has passed, so a quick run shows none.
class ProgressLine {
 public:
  static constexpr int64_t IntervalMillis = 250;

  ProgressLine(std::ostream& out, MillisClock clock);
  void update(int64_t printed, int64_t total);
  // Any text in its place, at the same pace.
  void show(const std::string& text);
  // Blanks the line when one was drawn and leaves the cursor at its start.
  void remove();

 private:
  bool due();
  void draw(const std::string& text);

  std::ostream& out_;
  MillisClock clock_;
  int64_t lastDrawn_;
  std::size_t drawnWidth_ = 0;
};

}  // namespace vt
