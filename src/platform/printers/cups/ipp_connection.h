#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

#include "core/stall_limit.h"

namespace vt {

// Where a CUPS server or an IPP printer listens.
struct IppEndpoint {
  std::string host;  // a host name, an address, or a CUPS server's socket path
  int port = 631;
  http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
};

// One HTTP connection of libcups with the stall limit on every step: connecting, and every
// wait for the other side to take or give bytes. A server that stops answering fails the step
// instead of holding the program for minutes; so does an ending signal that waits while a
// job is open.
class IppConnection {
 public:
  // nullptr when it cannot be had; failure then says why.
  static std::unique_ptr<IppConnection> open(const IppEndpoint& endpoint, StallLimit limit,
                                             std::string& failure);
  ~IppConnection();
  IppConnection(const IppConnection&) = delete;
  IppConnection& operator=(const IppConnection&) = delete;

  http_t* http() const { return http_; }
  // Whether a step gave up because the other side stopped moving, or for an ending signal.
  bool stalled() const { return stalled_; }
  bool interrupted() const { return interrupted_; }
  // Why the last step failed: the server's own words, or that it stopped answering.
  std::string failure() const;

 private:
  IppConnection(http_t* http, std::string name, StallLimit limit)
      : http_(http), name_(std::move(name)), limit_(limit) {}
  static int keepWaiting(http_t* http, void* connection);

  http_t* http_;
  std::string name_;  // the server's socket or HOST:PORT, for messages
  StallLimit limit_;
  bool stalled_ = false;
  bool interrupted_ = false;
};

// A request or response of libcups, deleted with its owner.
struct IppDelete {
  void operator()(ipp_t* message) const { ippDelete(message); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDelete>;

// What a step that an ending signal stopped reports: "stopped by signal 15".
std::string stoppedBySignal(int signal);

}  // namespace vt
