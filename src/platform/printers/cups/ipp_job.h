// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/printer_port.h"
#include "core/result_codes.h"
#include "platform/posix/ending_signals.h"
#include "platform/printers/cups/ipp_attributes.h"
#include "platform/printers/cups/ipp_connection.h"
#include "platform/printers/printer_io.h"

namespace vt {

// What a job is sent as: its document format and its job template attributes.
struct JobRequest {
  std::string documentFormat;
  std::vector<std::pair<std::string, std::string>> options;  // "media" = "iso_a4_210x297mm"
};

// How a job stands at its printer.
struct JobState {
  ipp_jstate_t state = IPP_JSTATE_PENDING;
  std::string reasons;
  std::string message;
  bool processed = false;  // the printer had begun on it (its backend ran)
};

// One job streamed to a CUPS queue or an IPP printer: Create-Job, then one Send-Document
// whose bytes leave in blocks as they are written. Every step returns 0 or a result code,
// with failureDetail() saying why: 160 when the other side stopped moving, 162 for any other
// failure. While it is open the signals that end the program wait; one that arrives stops the
// job at the next block, the job is cancelled, and the signal then ends the program.
class IppJob {
 public:
  explicit IppJob(StallLimit limit) : limit_(limit) {}
  ~IppJob() { abandon(); }
  // Asked while a step waits (not while a job is cancelled, which must have its chance).
  void setStopAsked(StopAsked stop) { stop_ = std::move(stop); }
  IppJob(const IppJob&) = delete;
  IppJob& operator=(const IppJob&) = delete;

  int start(const IppEndpoint& endpoint, const PrinterPlace& place, const JobRequest& request);
  int write(std::string_view bytes) { return buffer_.add(bytes); }
  // Sends what is left and asks whether the document was taken.
  int finish();
  // Breaks the document off and cancels the job; does nothing when none is open.
  void abandon();
  // After abandon(): the job it could not cancel, in words; empty when there is none.
  const std::string& leftBehind() const { return leftBehind_; }
  // After a finished job: waits until the printer reports it completed; 162 with the reason
  // when it was cancelled, aborted, held or stopped, when the server stops answering, when
  // an ending signal came, or when the printer gave the job no number it can be asked by. A job
  // given up on that may still print is cancelled, and the reason says whether that worked. The
  // signal ends the program once the job is released.
  int waitForCompletion(const JobProgress& progress);
  const std::string& failureDetail() const { return failureDetail_; }

 private:
  int sendBlock(std::string_view block);
  int fail(const std::string& detail, int code = Result::GeneralFailure);
  // Fails the job when an ending signal has come and waits; 0 otherwise.
  int failOnEndingSignal();
  int connectionFailure();
  int createJob(const JobRequest& request);
  int startDocument(const JobRequest& request);
  // Cancel-Job over a connection of its own; false, with the reason, when it failed.
  bool cancel(int jobId, std::string& failure);
  int awaitCompletion(const JobProgress& progress);
  int giveUp(const std::string& why, const JobState* last);
  void release();
  std::string endReason(IppConnection& connection, const JobState& job) const;

  StallLimit limit_;
  StopAsked stop_;
  IppEndpoint endpoint_;
  PrinterPlace place_;
  std::unique_ptr<IppConnection> connection_;
  std::optional<int> jobId_;          // the open job's number
  std::optional<int> finishedJobId_;  // the last job handed over whole
  std::string failureDetail_;
  std::string leftBehind_;
  BlockBuffer buffer_{[this](std::string_view block) { return sendBlock(block); }};
  std::optional<EndingSignalsHeld> signalsHeld_;
  std::optional<SigpipeIgnored> sigpipe_;
};

}  // namespace vt
