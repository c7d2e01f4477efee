/*
 * Opens files without blocking and leaves only FIFOs and sockets that way, so that a wait on one
 * can be bounded by a single process-wide limit.
 */
#include "platform/pipe_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include <cerrno>

namespace vt {

namespace {
int stallLimit = DefaultStallMilliseconds;
}  // namespace

int stallMilliseconds() {
  return stallLimit;
}

void setStallMilliseconds(int milliseconds) {
  // The value goes to poll as it is: 0 looks once without waiting, a negative one waits without
  // end.
  stallLimit = milliseconds;
}

bool isPipeOrSocket(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

int openWithoutWaiting(const char* path, int flags, unsigned permissions) {
  const int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, permissions);
  // Clears only the one flag, keeping the others the file was opened with.
  if (fd >= 0 && !isPipeOrSocket(fd)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool waitForPipe(int fd, bool forWriting) {
  struct pollfd watched {
    fd, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0
  };
  int ready;
  do ready = ::poll(&watched, 1, stallLimit);
  while (ready < 0 && errno == EINTR);
  // An error or hang-up is ready too: the read or write that follows reports it.
  return ready > 0;
}

}  // namespace vt
