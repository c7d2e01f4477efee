// SPDX-License-Identifier: MIT
#include "platform/posix/write_all.h"

#include <unistd.h>

#include <cerrno>

#include "platform/posix/pipe_wait.h"

namespace vt {

// Drops what each write took from the front of the view, so a retry resumes at the first unsent
// byte; an error return does not tell how many went out.
int writeAll(int fd, std::string_view bytes, StallLimit limit) {
  StallTimer stall(limit);
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return errno;
      if (!stall.wait(fd, true)) return ETIMEDOUT;  // the reader stopped reading
      continue;
    }
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
    // The limit covers a stretch without progress, not the whole call, so a long write to a slow
    // reader may outlast it.
    stall.progressed();
  }
  return 0;
}

}  // namespace vt
