// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace vt {

// From the build's project version: the release the screens name ("1.31") and the full one.
constexpr std::string_view ProgramRelease = VELLOTAGGER_RELEASE;
constexpr std::string_view ProgramVersion = VELLOTAGGER_VERSION;

}  // namespace vt
