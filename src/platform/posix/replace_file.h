#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/stall_limit.h"
#include "platform/posix/ending_signals.h"

namespace vt {

// Writes a file's new content so that a failure leaves the old content whole: a temporary file
// beside it, flushed to disk and renamed over it at the end. A symbolic link is followed and
// kept. What cannot be renamed over is written in place: a FIFO or a device (a terminal behind
// /dev/stdout too), and a file whose replacement would not be the same file to its other users
// (one in a directory the user may not add to, one with other hard links, one of another
// user's that would become the user's own). A replaced file keeps its permissions and owner; a
// new one gets the umask's permissions. Every step returns 0 or a file result code; a FIFO or
// a device that takes nothing for the stall limit is not ready.
class FileReplacement {
 public:
  explicit FileReplacement(StallLimit limit) : limit_(limit) {}
  ~FileReplacement() { cancel(); }
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  int begin(const std::string& name);
  int write(std::string_view bytes);
  // Flushes the new content to disk and puts it in place; the file is closed either way.
  int commit();
  // Closes without keeping anything: an unfinished replacement is removed.
  void cancel();
  bool isOpen() const { return fd_ >= 0; }
  // While the temporary file exists the signals that end the program wait, so that none can
  // leave it behind: whether one has come meanwhile, so that a long job can be given up.
  bool endingSignalWaiting() const;

 private:
  // A FIFO or a device takes the bytes as they come; a file is emptied first and flushed to
  // disk at the end.
  enum class InPlace { Stream, File };

  int beginInPlace(const std::string& target, InPlace kind);
  int beginReplacement(const std::string& target, const struct stat* existing);
  bool keepOwner(const struct stat* existing) const;
  int putInPlace();

  StallLimit limit_;
  int fd_ = -1;
  bool syncing_ = false;
  std::string temporary_;  // empty while the file is written in place
  std::string target_;
  std::optional<EndingSignalsHeld> signalsHeld_;
};

}  // namespace vt
