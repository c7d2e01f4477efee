// SPDX-License-Identifier: MIT
#include "platform/printers/cups/ipp_connection.h"

#include <sys/socket.h>

#include <ctime>

#include "platform/posix/ending_signals.h"
#include "platform/printers/cups/connect_failure.h"

namespace vt {

namespace {

using Clock = std::chrono::steady_clock;

// libcups asks after every wait this long whether to wait on. It waits more than once within
// one step, so its own timeout cannot be the stall limit; the step's deadline is.
constexpr double PollSeconds = 0.25;

// No password prompt may reach the terminal the program is drawing on.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

int millisecondsSince(Clock::time_point start) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

std::unique_ptr<IppConnection> IppConnection::open(const IppEndpoint& endpoint, StallLimit limit,
                                                   std::string& failure, StopAsked stop) {
  return connect(endpoint, limit, failure, std::move(stop), true);
}

std::unique_ptr<IppConnection> IppConnection::openForCancel(const IppEndpoint& endpoint,
                                                            StallLimit limit,
                                                            std::string& failure) {
  return connect(endpoint, limit, failure, {}, false);
}

std::unique_ptr<IppConnection> IppConnection::connect(const IppEndpoint& endpoint, StallLimit limit,
                                                      std::string& failure, StopAsked stop,
                                                      bool heedsSignals) {
  cupsSetPasswordCB2(noPassword, nullptr);
  // Encryption is switched on once the time limit is in place, so that a server that never
  // answers cannot hold the handshake either.
  const Clock::time_point start = Clock::now();
  http_t* http = httpConnect2(endpoint.host.c_str(), endpoint.port, nullptr, AF_UNSPEC,
                              HTTP_ENCRYPTION_IF_REQUESTED, 1, limit.milliseconds, nullptr);
  if (!http) {
    failure = connectFailure(endpoint.host, endpoint.port, limit,
                             millisecondsSince(start) >= limit.milliseconds);
    return nullptr;
  }
  std::unique_ptr<IppConnection> connection(new IppConnection(
      http, endpointName(endpoint.host, endpoint.port), limit, std::move(stop), heedsSignals));
  httpSetTimeout(http, PollSeconds, keepWaiting, connection.get());
  const bool encrypt = endpoint.encryption == HTTP_ENCRYPTION_REQUIRED ||
                       endpoint.encryption == HTTP_ENCRYPTION_ALWAYS;
  if (encrypt) {
    const Step handshake(*connection);
    if (httpEncryption(http, endpoint.encryption) != 0) {
      failure = connection->failure();
      return nullptr;
    }
  }
  return connection;
}

IppConnection::IppConnection(http_t* http, std::string name, StallLimit limit, StopAsked stop,
                             bool heedsSignals)
    : http_(http),
      name_(std::move(name)),
      limit_(limit),
      stop_(std::move(stop)),
      heedsSignals_(heedsSignals) {}

IppConnection::~IppConnection() {
  httpClose(http_);
}

IppConnection::Step::Step(IppConnection& connection) : connection_(connection) {
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(connection.limit_.milliseconds);
  connection.deadline_ = deadline;
  connection.watch_.arm(httpGetFd(connection.http_), deadline);
}

IppConnection::Step::~Step() {
  connection_.watch_.disarm();
  connection_.deadline_.reset();
}

IppMessage IppConnection::request(ipp_t* request, const std::string& resource) {
  const Step step(*this);
  return IppMessage(cupsDoRequest(http_, request, resource.c_str()));
}

int IppConnection::keepWaiting(http_t* http, void* self) {
  auto* connection = static_cast<IppConnection*>(self);
  if (connection->heedsSignals_ && heldEndingSignal()) {
    connection->interrupted_ = true;
    return 0;
  }
  if (connection->stop_ && connection->stop_()) {
    connection->stopped_ = true;
    return 0;
  }
  if (connection->deadline_) {
    if (Clock::now() < *connection->deadline_) return 1;
  } else {
    // Outside a step, the connection's last activity tells how long the other side has been
    // still; it is kept in whole seconds, and counting from the end of its second never gives
    // up before the limit.
    const double still = std::difftime(std::time(nullptr), httpGetActivity(http)) - 1;
    if (still * 1000 < connection->limit_.milliseconds) return 1;
  }
  connection->stalled_ = true;
  return 0;
}

std::string IppConnection::failure() const {
  if (interrupted_) return stoppedBySignal(heldEndingSignal());
  if (stopped_) return "the wait was given up";
  // Nothing came, or not the whole answer, as a connection that does not come says.
  if (stalled()) return "no answer from " + name_ + " within " + secondsText(limit_);
  return cupsLastErrorString();
}

std::string stoppedBySignal(int signal) {
  return "stopped by signal " + std::to_string(signal);
}

}  // namespace vt
