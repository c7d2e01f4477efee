#pragma once

#include <string>

#include "core/stall_limit.h"

namespace vt {

// A print server's place as messages name it: a socket's path, or HOST:PORT.
std::string endpointName(const std::string& host, int port);

// Why a connection to the host could not be had, once libcups has failed to make one within
// the limit: libcups keeps no more than "Host is down" for every kind of failure, so the
// address is tried once more, for what is left of the limit, for the system's own reason:
// "connection refused by 10.0.0.5:631", "printer.local: no such host name",
// "/run/cups/cups.sock: No such file or directory".
std::string connectFailure(const std::string& host, int port, StallLimit limit,
                           int millisecondsLeft);

}  // namespace vt
