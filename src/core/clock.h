// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

namespace vt {

// Milliseconds on a steady clock; only differences matter.
using MillisClock = std::function<int64_t()>;

}  // namespace vt
