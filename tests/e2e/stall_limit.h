// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace vt::e2e {

// The variable that sets the program's printer stall limit, in seconds.
inline constexpr std::string_view StallLimitVariable = "VELLOTAGGER_TIMEOUT";

// The stall limit BatchProcess and TmuxSession start the program with, unless a test names
// StallLimitVariable in the environment it gives them; empty would be none, so the program
// kept its own limit. A second rather than the program's 10, so that a run that waits out a
// stall is soon over; a test of the real limit names it. A VELLOTAGGER_TIMEOUT of the test
// run's own never reaches the program.
inline constexpr std::string_view StallLimitSeconds = "1";

}  // namespace vt::e2e
