// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/clock.h"
#include "screen/console.h"

namespace vt {

// How far a print on the full screen has come, on the detail row, and Esc to stop it. The
// row is redrawn at most every IntervalMillis, and nothing is drawn before the first interval
// has passed, so the test label and short runs leave the status rows as they were; once the
// run is over, the row gets back what it showed before. Only an
// Esc typed as the first key since the run began stops it; the keys typed meanwhile, an Esc
// after others too, stay queued, in order, for the command loop.
class PrintProgress {
 public:
  static constexpr int64_t IntervalMillis = 250;
  // The keyboard is looked at this often: a stop still comes at once, and a fast printer
  // does not pay a system call for every row.
  static constexpr int64_t KeyCheckMillis = 20;

  // Without a clock nothing is drawn and the keyboard is looked at after every row.
  PrintProgress(Console& console, MillisClock clock);
  PrintProgress(const PrintProgress&) = delete;
  PrintProgress& operator=(const PrintProgress&) = delete;

  // After each row that went out: false once Esc has been typed and the run is to stop. Keys
  // are looked at only while rows are left to print.
  bool rowPrinted(int64_t printed, int64_t total);
  // While a printer step waits on the other side (the check, the open, a block): true once
  // Esc has been typed first since the run began, as between rows.
  bool stopAsked() { return console_.escapeTypedFirst(keptBefore_); }
  // Puts back what the detail row showed before the progress.
  void finish();

 private:
  bool escapeTyped(int64_t now);
  void draw(const std::string& text);

  Console& console_;
  MillisClock clock_;
  int64_t lastDrawn_;
  int64_t lastKeyCheck_;
  std::size_t keptBefore_;  // keys waiting from before the run
  bool drawn_ = false;
  std::vector<Cell> hidden_;  // the detail row under the progress
};

}  // namespace vt
