/*
 * Writes printer bytes out in full, gathers them into blocks and ignores SIGPIPE for an object's
 * lifetime, so a lost reader shows up as an errno.
 */
#include "platform/printer_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/pipe_wait.h"

namespace vt {

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN) return errno;
      if (!waitForPipe(fd, true)) return ETIMEDOUT;  // the reader stopped reading
      continue;
    }
    if (written == 0) return EIO;  // a device that takes nothing would be asked for ever
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int BlockBuffer::add(std::string_view bytes) {
  while (!bytes.empty()) {
    if (block_.size() == PrinterBlockSize) {
      if (int result = flush()) return result;
    }
    // With 65530 bytes held, adding 10 takes 6, sends the full block and keeps 4; a block that is
    // just full waits for the next add() or flush().
    const std::size_t taken = std::min(PrinterBlockSize - block_.size(), bytes.size());
    block_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
  }
  return 0;
}

int BlockBuffer::flush() {
  if (block_.empty()) return 0;
  const int result = sink_(block_);
  // Emptied even when the sink fails, so a later flush() does not send these bytes again.
  block_.clear();
  return result;
}

SigpipeIgnored::SigpipeIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &previous_);
}

SigpipeIgnored::~SigpipeIgnored() {
  sigaction(SIGPIPE, &previous_, nullptr);
}

}  // namespace vt
