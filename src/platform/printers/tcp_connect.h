// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/stall_limit.h"
#include "platform/printers/printer_values.h"

namespace vt {

// A TCP connection, or why there is none.
struct Connection {
  int fd = -1;
  std::string problem;
};

// Connects, without blocking past the limit, to the first of the host's addresses that takes
// the connection; why not, where none does: "connection refused by HOST:PORT", "no answer from
// HOST:PORT within 10 seconds", "cannot find HOST (...)", or the system's words.
Connection connectTo(const SocketAddress& address, StallLimit limit);
// What a connection that did not come in time says.
std::string noAnswerFrom(const SocketAddress& address, StallLimit limit);

}  // namespace vt
