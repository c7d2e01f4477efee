#pragma once

#include <string_view>

namespace vt::e2e {

// The variable that sets the program's printer stall limit, in seconds.
inline constexpr std::string_view StallLimitVariable = "VELLOTAGGER_TIMEOUT";

// The stall limit BatchProcess and TmuxSession start the program with, unless a test names
// StallLimitVariable in the environment it gives them; empty: none, so the program keeps its
// own limit. A VELLOTAGGER_TIMEOUT of the test run's own never reaches the program.
inline constexpr std::string_view StallLimitSeconds = "";

}  // namespace vt::e2e
