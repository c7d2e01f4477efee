// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/stall_limit.h"

namespace vt {

// A print server's place as messages name it: a socket's path, or HOST:PORT.
std::string endpointName(const std::string& host, int port);

// Why a connection to the host could not be had, once libcups has failed to make one (and
// took the whole limit, when it ran out of time): libcups keeps no more than "Host is down"
// for every kind of failure, so the address is tried once more for the system's own reason,
// in the words a socket:// printer's check has: "connection refused by 10.0.0.5:631", "no
// answer from 10.0.0.5:631 within 10 seconds", "/run/cups/cups.sock: No such file or
// directory".
std::string connectFailure(const std::string& host, int port, StallLimit limit, bool timedOut);

}  // namespace vt
