// SPDX-License-Identifier: MIT
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/printer_port.h"
#include "core/stall_limit.h"
#include "platform/printers/cups/step_watch.h"

namespace vt {

// Where a CUPS server or an IPP printer listens.
struct IppEndpoint {
  std::string host;  // a host name, an address, or a CUPS server's socket path
  int port = 631;
  http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
};

// A request or response of libcups, deleted with its owner.
struct IppDelete {
  void operator()(ipp_t* message) const { ippDelete(message); }
};
using IppMessage = std::unique_ptr<ipp_t, IppDelete>;

// One HTTP connection of libcups with the stall limit on every step: connecting, each request
// and its answer, each block of a document and the answer to it. A step must be done within
// the limit, however the other side's bytes come, so a server that stops answering, or
// answers a byte at a time, fails the step instead of holding the program for minutes. An
// ending signal that waits while a job is open stops a step too, and so does the caller's
// StopAsked (Esc on the full screen).
class IppConnection {
 public:
  // nullptr when it cannot be had; failure then says why.
  static std::unique_ptr<IppConnection> open(const IppEndpoint& endpoint, StallLimit limit,
                                             std::string& failure, StopAsked stop = {});
  // For a cancel, which must have its chance however the job ended: only the limit stops it.
  static std::unique_ptr<IppConnection> openForCancel(const IppEndpoint& endpoint, StallLimit limit,
                                                      std::string& failure);
  ~IppConnection();
  IppConnection(const IppConnection&) = delete;
  IppConnection& operator=(const IppConnection&) = delete;

  // One step of libcups on the connection, within the limit from its start: every call that
  // waits for the other side is made inside one.
  class Step {
   public:
    explicit Step(IppConnection& connection);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    IppConnection& connection_;
  };

  http_t* http() const { return http_; }
  // A request and its answer (cupsDoRequest) as one step; the request is deleted.
  IppMessage request(ipp_t* request, const std::string& resource);
  // Whether a step gave up because the other side was too slow, for an ending signal, or
  // because the caller asked it to stop.
  bool stalled() const { return stalled_ || watch_.fired(); }
  bool interrupted() const { return interrupted_; }
  bool stopped() const { return stopped_; }
  // Why the last step failed: the server's own words, or that it stopped answering.
  std::string failure() const;

 private:
  IppConnection(http_t* http, std::string name, StallLimit limit, StopAsked stop,
                bool heedsSignals);
  static std::unique_ptr<IppConnection> connect(const IppEndpoint& endpoint, StallLimit limit,
                                                std::string& failure, StopAsked stop,
                                                bool heedsSignals);
  static int keepWaiting(http_t* http, void* connection);

  http_t* http_;
  std::string name_;  // the server's socket or HOST:PORT, for messages
  StallLimit limit_;
  StopAsked stop_;
  bool heedsSignals_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;  // of the step under way
  StepWatch watch_;
  bool stalled_ = false;
  bool interrupted_ = false;
  bool stopped_ = false;
};

// What a step that an ending signal stopped reports: "stopped by signal 15".
std::string stoppedBySignal(int signal);

}  // namespace vt
