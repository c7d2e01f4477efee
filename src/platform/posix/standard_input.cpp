// SPDX-License-Identifier: MIT
#include "platform/posix/standard_input.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

#include "core/result_codes.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/file_errors.h"

namespace vt {

namespace {

int readResult(int error) {
  if (error == EIO) return Result::ReadFault;
  if (error == EBADF) return Result::NotOpenForReading;
  return fileResultCode(error, false);
}

class DescriptorListBytes : public ListBytes {
 public:
  // A signalfd becomes readable while one of the ending signals is pending, which it can
  // only be while held, so the wait for input sees it without taking it.
  explicit DescriptorListBytes(int fd) : fd_(fd) {
    const sigset_t ending = heededEndingSignals();
    signals_ = ::signalfd(-1, &ending, SFD_NONBLOCK | SFD_CLOEXEC);
  }
  ~DescriptorListBytes() override {
    if (signals_ >= 0) ::close(signals_);
  }
  DescriptorListBytes(const DescriptorListBytes&) = delete;
  DescriptorListBytes& operator=(const DescriptorListBytes&) = delete;

  std::size_t read(char* buffer, std::size_t size) override {
    while (result_ == 0 && size > 0 && waitForInput()) {
      const ssize_t got = ::read(fd_, buffer, size);
      // A terminal that hung up reads as its end, but reports an error to poll: the list
      // was cut short, not ended. It may hang up between the poll and the read, so an end
      // is asked about once more.
      if (got == 0 && (reportedError_ || reportsError())) result_ = Result::ReadFault;
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR && errno != EAGAIN) result_ = readResult(errno);
    }
    return 0;
  }
  int result() override { return result_; }

 private:
  // Until the descriptor has bytes, its end or a failure to report; false, with the read
  // failed, when an ending signal waits.
  bool waitForInput() {
    for (;;) {
      pollfd watched[] = {{signals_, POLLIN, 0}, {fd_, POLLIN, 0}};
      const int ready = signals_ >= 0 ? ::poll(watched, 2, -1) : ::poll(watched + 1, 1, -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return true;  // the read that follows reports what is wrong
      if (watched[0].revents != 0 && endingSignalWaits()) return false;
      reportedError_ = (watched[1].revents & POLLERR) != 0;
      if (watched[1].revents != 0) return true;
    }
  }

  bool reportsError() const {
    pollfd watched{fd_, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & POLLERR) != 0;
  }

  bool endingSignalWaits() {
    if (heldEndingSignal() != 0) {
      result_ = Result::ReadFault;  // the list was broken off
      return true;
    }
    // One that is ignored after all: taken, so that the wait does not wake for it again.
    signalfd_siginfo ignored{};
    [[maybe_unused]] const ssize_t taken = ::read(signals_, &ignored, sizeof ignored);
    return false;
  }

  int fd_;
  int signals_ = -1;
  bool reportedError_ = false;
  int result_ = 0;
};

}  // namespace

std::unique_ptr<ListBytes> descriptorListBytes(int fd) {
  return std::make_unique<DescriptorListBytes>(fd);
}

}  // namespace vt
