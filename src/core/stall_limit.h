// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vt {

// How long a step that goes at another side's pace (a printer taking bytes, a print server
// answering, a FIFO's partner, another job holding a file) may go without progress before it
// fails. Main sets it once and hands it to the parts that wait.
struct StallLimit {
  int milliseconds = 10000;
  friend bool operator==(const StallLimit&, const StallLimit&) = default;
};

constexpr StallLimit DefaultStallLimit{};
constexpr StallLimit ShortestStallLimit{100};
constexpr StallLimit LongestStallLimit{3600 * 1000};

// A number of seconds, a fraction allowed ("10", "2.5", " 30 "), from the shortest limit to
// the longest; nothing for any other text.
std::optional<StallLimit> parseStallSeconds(std::string_view text);

// The limit in seconds as users read it: "10", "2.5", "0.3".
std::string secondsNumber(StallLimit limit);
// With its unit: "1 second", "2.5 seconds".
std::string secondsText(StallLimit limit);

}  // namespace vt
