// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/stall_limit.h"
#include "platform/posix/ending_signals.h"

namespace vt {

// The way from a name to the file it leads to, walked one name at a time by the program, with
// the links followed by it rather than by the kernel (replace_file.cpp).
struct PathWalk;

// Writes a file's new content so that a failure leaves the old content whole: a temporary file
// beside it, flushed to disk and renamed over it at the end. A symbolic link is followed and
// kept. What cannot be renamed over is written in place: a FIFO or a device (a terminal behind
// /dev/stdout too), and a file whose replacement would not be the same file to its other users
// (one in a directory the user may not add to, one with other hard links, one of another
// user's that would become the user's own). A replaced file keeps its permissions and owner; a
// new one gets the umask's permissions. Every step returns 0 or a file result code; a FIFO or
// a device that takes nothing for the stall limit is not ready.
//
// A replacement that SIGKILL or a crash cut short leaves its temporary file beside the file
// (".NAME.vellotagger-XXXXXX"); the next begin() of the same file removes those that no living
// process writes, as told by a lock each writer holds.
//
// In a shared folder (sticky, and others than its owner may add to it, as /tmp), a name may
// have been put there by anyone to catch the user's writes: a link, file or FIFO there that is
// neither the user's nor the folder owner's is not followed and not written (access denied,
// with failureDetail() saying why), whatever the kernel's own protections are set to.
class FileReplacement {
 public:
  explicit FileReplacement(StallLimit limit) : limit_(limit) {}
  ~FileReplacement() { cancel(); }
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  int begin(const std::string& name);
  // A new file in the folder, never one that is there: STEM.EXTENSION, else STEM-2.EXTENSION,
  // STEM-3... , made with O_EXCL so that no other job can take the same name. A failure
  // removes it again; the links on the way to the folder are judged as begin() judges them.
  int beginNew(const std::string& folder, const std::string& stem, const std::string& extension);
  // The path of the file begun, as far as the links were followed.
  const std::string& path() const { return target_; }
  int write(std::string_view bytes);
  // Flushes the new content to disk and puts it in place; the file is closed either way.
  int commit();
  // Closes without keeping anything: an unfinished replacement is removed.
  void cancel();
  bool isOpen() const { return fd_ >= 0; }
  // While the temporary file exists the signals that end the program wait, so that none can
  // leave it behind: whether one has come meanwhile, so that a long job can be given up.
  bool endingSignalWaiting() const;
  // Why the last begin() refused the name, where its code alone does not say; else empty.
  const std::string& failureDetail() const { return failureDetail_; }

 private:
  // A FIFO or a device takes the bytes as they come; a file is emptied first and flushed to
  // disk at the end.
  enum class InPlace { Stream, File };

  int beginInPlace(const PathWalk& place, const struct stat& existing, InPlace kind,
                   bool throughLink = false);
  int beginReplacement(PathWalk& place, const struct stat* existing);
  int putInPlace();

  StallLimit limit_;
  int fd_ = -1;
  bool syncing_ = false;
  bool created_ = false;   // a new file of beginNew(), removed unless committed
  int folder_ = -1;        // the folder the file is in, while a temporary file is open
  int lock_ = -1;          // holds the temporary file's lock until it is renamed or removed
  std::string name_;       // the file's name in it
  std::string temporary_;  // and the temporary file's; empty while the file is written in place
  std::string target_;     // the file's path, as far as the links were followed
  std::string failureDetail_;
  std::optional<EndingSignalsHeld> signalsHeld_;
};

// A file opened for appending (openForAppending): its descriptor, or -1 with the result code
// and, where the code alone does not say, why.
struct AppendingFile {
  int fd = -1;
  int code = 0;
  std::string refusal;
};

// Opens the file a name leads to for appending, made with the umask's permissions where it is
// missing, as a file: printer writes it. The way to it is walked as for a replacement, so in a
// shared folder another user's link, file or FIFO is refused in the same way. A FIFO without a
// reader fails at once rather than waiting for one; the descriptor then blocks, but a FIFO's,
// a socket's or a device's. resultCode gives the code of a failed open of the file itself.
AppendingFile openForAppending(const std::string& name,
                               int (*resultCode)(int error, bool directoryMissing));

}  // namespace vt
