// SPDX-License-Identifier: MIT
// A network printer that takes raw data on a TCP port (socket://HOST[:PORT], port 9100 by
// default), as many label printers do: the printer text, or PDF pages once a stock is set.
// There is no way to ask such a printer what it takes, so it is taken as a device is.
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/result_codes.h"
#include "platform/posix/pipe_wait.h"
#include "platform/posix/write_all.h"
#include "platform/printers/printer_io.h"
#include "platform/printers/printer_status.h"
#include "platform/printers/printer_targets.h"
#include "platform/printers/tcp_connect.h"

namespace vt {

namespace {

// How often a close looks whether the printer has taken the bytes still on their way.
constexpr int DrainPollMilliseconds = 10;

// A connection that stays open once its printer went away gives EPIPE or a reset.
int socketErrorCode(int error) {
  return error == ECONNRESET || error == ENOTCONN ? Result::WriteFault : deviceErrorCode(error);
}

class SocketPrinter : public PrinterTarget {
 public:
  SocketPrinter(std::string value, StallLimit limit, std::string label, PagesProblem pagesProblem)
      : address_(parseSocketAddress(value)),
        limit_(limit),
        label_(std::move(label)),
        pagesProblem_(std::move(pagesProblem)) {}
  ~SocketPrinter() override { abandon(); }

  // Present for an address that is one; ready when the printer takes a connection within the
  // limit, which is closed again at once.
  PrinterProbe probe() override {
    PrinterProbe probe;
    if (!address_) {
      probe.reason = labelledReason(label_, address_.problem().text);
      return probe;
    }
    probe.present = true;
    const Connection connection = connectTo(*address_, limit_);
    if (connection.fd >= 0) ::close(connection.fd);
    probe.takeStatus(connection.fd >= 0 ? ReadyStatus : PrinterStatus::IoError);
    probe.reason = labelledReason(label_, connection.problem);
    return probe;
  }

  Status open(const JobFormat& format) override {
    if (!address_) return {Result::GeneralFailure, address_.problem().text};
    const bool pages = format.kind == JobFormat::Kind::Pdf;
    if (std::string problem = pages && pagesProblem_ ? pagesProblem_() : std::string();
        !problem.empty())
      return {Result::GeneralFailure, std::move(problem)};
    output_.start(pages);
    Connection connection = connectTo(*address_, limit_);
    if (connection.fd < 0) return {Result::NotReady, std::move(connection.problem)};
    fd_ = connection.fd;
    sigpipe_.emplace();
    return 0;
  }

  // As on a device, a row at a time (RowBuffer).
  Status write(std::string_view bytes) override { return output_.add(bytes); }

  // The job is done once the printer has taken every byte: a printer that stops taking them
  // fails the job after the limit, even where they all fitted into the system's buffers.
  Status close() override {
    int result = output_.flush();
    if (result == 0) result = drain();
    ::close(fd_);
    release();
    return result;
  }

  void abandon() override {
    if (fd_ < 0) return;
    ::close(fd_);
    release();
  }

 private:
  int send(std::string_view bytes) const {
    const int error = writeAll(fd_, bytes, limit_);
    return error ? socketErrorCode(error) : 0;
  }
  // Waits until the printer has acknowledged every byte sent, the limit starting over each
  // time it takes some.
  int drain() const {
    int left = -1;
    const int error = retryWithinStallLimitOfProgress([this, &left] {
      int now = 0;
      if (::ioctl(fd_, SIOCOUTQ, &now) != 0) return errno == ENOTTY ? 0 : errno;
      if (now == 0) return 0;
      const bool progressed = left >= 0 && now < left;
      left = now;
      return progressed ? EINPROGRESS : EAGAIN;
    });
    return error ? socketErrorCode(error) : 0;
  }
  // Tries the step every few milliseconds until it ends; EAGAIN asks again, EINPROGRESS too
  // and starts the limit over.
  template <typename Step>
  int retryWithinStallLimitOfProgress(Step step) const {
    int waited = 0;
    for (;;) {
      const int result = step();
      if (result == EINPROGRESS) {
        waited = 0;
      } else if (result != EAGAIN) {
        return result;
      }
      if (waited >= limit_.milliseconds) return ETIMEDOUT;
      ::poll(nullptr, 0, DrainPollMilliseconds);
      waited += DrainPollMilliseconds;
    }
  }
  void release() {
    fd_ = -1;
    output_.discard();
    sigpipe_.reset();
  }

  Parsed<SocketAddress> address_;
  StallLimit limit_;
  std::string label_;
  PagesProblem pagesProblem_;
  int fd_ = -1;
  RowBuffer output_{[this](std::string_view bytes) { return send(bytes); }};
  std::optional<SigpipeIgnored> sigpipe_;
};

}  // namespace

std::unique_ptr<PrinterTarget> makeSocketPrinter(std::string value, StallLimit limit,
                                                 std::string label, PagesProblem pagesProblem) {
  return std::make_unique<SocketPrinter>(std::move(value), limit, std::move(label),
                                         std::move(pagesProblem));
}

}  // namespace vt
