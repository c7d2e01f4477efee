// SPDX-License-Identifier: MIT
#include "platform/posix/pipe_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

namespace vt {

namespace {

// A driver without a poll of its own (the parallel port's) reports ready at once while the
// printer is busy; retrying then waits this long instead of spinning.
constexpr long BusyRetryMilliseconds = 10;

long monotonicMilliseconds() {
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

bool goesAtPartnersPace(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 &&
         (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISCHR(status.st_mode));
}

int pollFor(int fd, bool forWriting, long milliseconds) {
  struct pollfd watched {
    fd, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0
  };
  const int ready = ::poll(&watched, 1, static_cast<int>(milliseconds));
  return ready < 0 && errno == EINTR ? 0 : ready;
}

}  // namespace

int openWithoutWaiting(const char* path, int flags, unsigned permissions) {
  const int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, permissions);
  if (fd >= 0 && !goesAtPartnersPace(fd)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool waitForWriter(int fd, StallLimit limit) {
  // Before its first writer the FIFO's reader sees no hang-up, so poll waits for one.
  const long since = monotonicMilliseconds();
  for (long waited = 0; waited < limit.milliseconds; waited = monotonicMilliseconds() - since)
    if (pollFor(fd, false, limit.milliseconds - waited) != 0) return true;
  return false;
}

int retryWithinStallLimit(StallLimit limit, const std::function<int()>& step) {
  const long since = monotonicMilliseconds();
  for (;;) {
    const int error = step();
    if (error != EAGAIN && error != EINTR) return error;
    if (monotonicMilliseconds() - since >= limit.milliseconds) return ETIMEDOUT;
    ::poll(nullptr, 0, static_cast<int>(BusyRetryMilliseconds));
  }
}

bool StallTimer::wait(int fd, bool forWriting) {
  const long now = monotonicMilliseconds();
  if (!started_) {
    started_ = true;
    readyBefore_ = false;
    since_ = now;
  }
  const long remaining = since_ + limit_ - now;
  if (remaining <= 0) return false;
  if (readyBefore_) {
    readyBefore_ = false;
    ::poll(nullptr, 0, static_cast<int>(std::min(remaining, BusyRetryMilliseconds)));
    return monotonicMilliseconds() - since_ < limit_;
  }
  // An error or hang-up is ready too: the read or write that follows reports it. Room that
  // comes to light only at the deadline counts for nothing: a driver that makes room without
  // waking its writer (a pseudo-terminal's) shows it only to poll's last look, and the bytes
  // let through then would start the limit over for a partner that took nothing for all of it.
  readyBefore_ = pollFor(fd, forWriting, remaining) > 0;
  return monotonicMilliseconds() - since_ < limit_;
}

}  // namespace vt
