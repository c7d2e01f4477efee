#include "platform/standard_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "core/result_codes.h"
#include "platform/file_errors.h"

namespace vt {

namespace {

int readResult(int error) {
  if (error == EIO) return Result::ReadFault;
  if (error == EBADF) return Result::NotOpenForReading;
  return fileResultCode(error, false);
}

class DescriptorListBytes : public ListBytes {
 public:
  explicit DescriptorListBytes(int fd) : fd_(fd) {}

  std::size_t read(char* buffer, std::size_t size) override {
    while (result_ == 0 && size > 0 && waitForInput()) {
      const ssize_t got = ::read(fd_, buffer, size);
      // A terminal that hung up reads as its end, but reports an error to poll: the list
      // was cut short, not ended.
      if (got == 0 && reportedError_) result_ = Result::ReadFault;
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR && errno != EAGAIN) result_ = readResult(errno);
    }
    return 0;
  }
  int result() override { return result_; }

 private:
  // Until the descriptor has bytes, its end or a failure to report.
  bool waitForInput() {
    for (;;) {
      pollfd watched{fd_, POLLIN, 0};
      const int ready = ::poll(&watched, 1, -1);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return true;  // the read that follows reports what is wrong
      reportedError_ = (watched.revents & POLLERR) != 0;
      if (watched.revents != 0) return true;
    }
  }

  int fd_;
  bool reportedError_ = false;
  int result_ = 0;
};

}  // namespace

std::unique_ptr<ListBytes> descriptorListBytes(int fd) {
  return std::make_unique<DescriptorListBytes>(fd);
}

}  // namespace vt
