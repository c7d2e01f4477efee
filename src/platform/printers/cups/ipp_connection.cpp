#include "platform/printers/cups/ipp_connection.h"

#include <sys/socket.h>

#include <chrono>
#include <ctime>

#include "platform/posix/ending_signals.h"
#include "platform/printers/cups/connect_failure.h"

namespace vt {

namespace {

// libcups asks after every wait this long whether to wait on. It waits more than once within
// one exchange, so its own timeout cannot be the stall limit; the connection's last activity
// tells how long the other side has been still.
constexpr double PollSeconds = 0.25;

// No password prompt may reach the terminal the program is drawing on.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

}  // namespace

std::unique_ptr<IppConnection> IppConnection::open(const IppEndpoint& endpoint, StallLimit limit,
                                                   std::string& failure) {
  cupsSetPasswordCB2(noPassword, nullptr);
  // Encryption is switched on once the time limit is in place, so that a server that never
  // answers cannot hold the handshake either.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  http_t* http = httpConnect2(endpoint.host.c_str(), endpoint.port, nullptr, AF_UNSPEC,
                              HTTP_ENCRYPTION_IF_REQUESTED, 1, limit.milliseconds, nullptr);
  const std::string name = endpointName(endpoint.host, endpoint.port);
  if (!http) {
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    failure = connectFailure(endpoint.host, endpoint.port, limit,
                             limit.milliseconds - static_cast<int>(spent));
    return nullptr;
  }
  std::unique_ptr<IppConnection> connection(new IppConnection(http, name, limit));
  httpSetTimeout(http, PollSeconds, keepWaiting, connection.get());
  const bool encrypt = endpoint.encryption == HTTP_ENCRYPTION_REQUIRED ||
                       endpoint.encryption == HTTP_ENCRYPTION_ALWAYS;
  if (encrypt && httpEncryption(http, endpoint.encryption) != 0) {
    failure = connection->failure();
    return nullptr;
  }
  return connection;
}

IppConnection::~IppConnection() {
  httpClose(http_);
}

int IppConnection::keepWaiting(http_t* http, void* self) {
  auto* connection = static_cast<IppConnection*>(self);
  if (heldEndingSignal()) {
    connection->interrupted_ = true;
    return 0;
  }
  // The activity is kept in whole seconds; counting from the end of its second never gives up
  // before the limit.
  const double still = std::difftime(std::time(nullptr), httpGetActivity(http)) - 1;
  if (still * 1000 < connection->limit_.milliseconds) return 1;
  connection->stalled_ = true;
  return 0;
}

std::string IppConnection::failure() const {
  if (interrupted_) return stoppedBySignal(heldEndingSignal());
  if (stalled_) return name_ + ": no answer for " + secondsText(limit_);
  return cupsLastErrorString();
}

std::string stoppedBySignal(int signal) {
  return "stopped by signal " + std::to_string(signal);
}

}  // namespace vt
