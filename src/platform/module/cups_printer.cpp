// A CUPS queue: a raw job streamed through libcups, status from the queue's attributes.
#include <cups/cups.h>
#include <sys/socket.h>

#include <optional>

#include "core/result_codes.h"
#include "platform/module/module_printers.h"
#include "platform/printer_io.h"
#include "platform/printer_targets.h"

namespace vt {

namespace {

constexpr uint8_t UnreachableStatus = PrinterStatus::IoError;
constexpr int ConnectTimeoutMs = 30000;

struct DestFree {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestFree>;

// Fresh on every call: the options of a destination are a snapshot.
DestPtr findDest(const std::string& queue) {
  return DestPtr(
      cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(), nullptr));
}

std::string_view option(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value ? value : "";
}

http_t* connectToServer() {
  return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                      ConnectTimeoutMs, nullptr);
}

// No password prompt may reach the terminal the program is drawing on.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

class CupsPrinter : public PrinterTarget {
 public:
  CupsPrinter(std::string queue, bool implicit) : queue_(std::move(queue)), implicit_(implicit) {
    cupsSetPasswordCB2(noPassword, nullptr);
  }
  ~CupsPrinter() override { abandon(); }

  // A queue named in the environment counts while the server cannot be reached, so the
  // check says "not ready" rather than "no printer".
  bool present() override {
    if (findDest(queue_)) return true;
    if (implicit_) return false;
    http_t* http = connectToServer();
    if (http) httpClose(http);
    return http == nullptr;
  }

  uint8_t status() override {
    const DestPtr dest = findDest(queue_);
    if (!dest) return UnreachableStatus;
    return cupsStatusToPc(option(*dest, "printer-state"), option(*dest, "printer-state-reasons"),
                          option(*dest, "printer-is-accepting-jobs"));
  }

  int open(const JobFormat&) override {
    const DestPtr dest = findDest(queue_);
    if (!dest) return Result::GeneralFailure;
    name_ = dest->name;
    sigpipe_.emplace();
    http_ = connectToServer();
    if (!http_) return Result::GeneralFailure;
    jobId_ = cupsCreateJob(http_, name_.c_str(), "Vellotagger labels", 0, nullptr);
    if (jobId_ == 0) return Result::GeneralFailure;
    const http_status_t started =
        cupsStartDocument(http_, name_.c_str(), jobId_, "labels", CUPS_FORMAT_RAW, 1);
    return started == HTTP_STATUS_CONTINUE ? 0 : Result::GeneralFailure;
  }

  int write(std::string_view bytes) override { return buffer_.add(bytes); }

  int close() override {
    if (int result = buffer_.flush()) return result;
    if (cupsFinishDocument(http_, name_.c_str()) > IPP_STATUS_OK_CONFLICTING) {
      return Result::GeneralFailure;
    }
    jobId_ = 0;
    release();
    return 0;
  }

  void abandon() override {
    // Breaks off the document being streamed; the job is cancelled over another connection.
    disconnect();
    if (jobId_ != 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, name_.c_str(), jobId_, 0);
    jobId_ = 0;
    release();
  }

 private:
  int sendBlock(std::string_view block) {
    const http_status_t status = cupsWriteRequestData(http_, block.data(), block.size());
    return status == HTTP_STATUS_CONTINUE ? 0 : Result::GeneralFailure;
  }
  void disconnect() {
    if (http_) httpClose(http_);
    http_ = nullptr;
  }
  void release() {
    disconnect();
    buffer_.discard();
    sigpipe_.reset();
  }

  std::string queue_;
  bool implicit_;
  std::string name_;
  http_t* http_ = nullptr;
  int jobId_ = 0;
  BlockBuffer buffer_{[this](std::string_view block) { return sendBlock(block); }};
  std::optional<SigpipeIgnored> sigpipe_;
};

}  // namespace

std::unique_ptr<PrinterTarget> makeCupsPrinter(std::string queue, bool implicit) {
  return std::make_unique<CupsPrinter>(std::move(queue), implicit);
}

}  // namespace vt
