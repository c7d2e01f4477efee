// SPDX-License-Identifier: MIT
#include "core/stall_limit.h"

#include <charconv>
#include <cmath>

namespace vt {

namespace {

// Converts a limit between text in seconds and whole milliseconds. Parsing strips outer blanks,
// then rounds and checks the range; writing uses integer arithmetic, so no floating-point error
// reaches the text.
std::string_view withoutBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<StallLimit> parseStallSeconds(std::string_view text) {
  text = withoutBlanks(text);
  double seconds = 0;
  // Fixed notation only: "1e9" is no way to write a timeout.
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
  // The number must use up the whole text, so "10s" gives nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  // Rounded before the range check: "0.0996" becomes 100 and passes. The check in turn keeps the
  // cast to int within range.
  const double milliseconds = std::round(seconds * 1000);
  // Also false for a NaN.
  if (!(milliseconds >= ShortestStallLimit.milliseconds &&
        milliseconds <= LongestStallLimit.milliseconds))
    return {};
  return StallLimit{static_cast<int>(milliseconds)};
}

std::string secondsNumber(StallLimit limit) {
  std::string text = std::to_string(limit.milliseconds / 1000);
  if (const int fraction = limit.milliseconds % 1000) {
    // Adding 1000 keeps leading zeros: 2050 ms leaves 50, "1050" is cut to "050", then "05",
    // giving "2.05".
    std::string digits = std::to_string(1000 + fraction).substr(1);
    digits.erase(digits.find_last_not_of('0') + 1);
    text += "." + digits;
  }
  return text;
}

std::string secondsText(StallLimit limit) {
  return secondsNumber(limit) + (limit.milliseconds == 1000 ? " second" : " seconds");
}

}  // namespace vt
