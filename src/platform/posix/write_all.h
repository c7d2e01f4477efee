// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "core/stall_limit.h"

namespace vt {

// Writes all bytes to fd, going on after a partial write or a signal, for the terminal, the
// printer targets and the files alike. Returns 0 or an errno: a FIFO, socket or device that
// takes nothing for the stall limit gives ETIMEDOUT, and a write that takes no bytes at all EIO,
// since asking again would never end. Async-signal-safe.
int writeAll(int fd, std::string_view bytes, StallLimit limit);

}  // namespace vt
