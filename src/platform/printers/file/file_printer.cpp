// SPDX-License-Identifier: MIT
// A file target: the printer output is appended to a file, in blocks of at most 64 KiB that
// end at the end of a row of labels.
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "core/result_codes.h"
#include "platform/posix/pipe_wait.h"
#include "platform/posix/replace_file.h"
#include "platform/posix/write_all.h"
#include "platform/printers/printer_io.h"
#include "platform/printers/printer_status.h"
#include "platform/printers/printer_targets.h"

namespace vt {

namespace {

class FilePrinter : public PrinterTarget {
 public:
  FilePrinter(std::string path, StallLimit limit) : path_(std::move(path)), limit_(limit) {}
  ~FilePrinter() override { abandon(); }

  PrinterProbe probe() override { return fileTargetProbe(PrinterInput::Text, path_); }

  // As a message file is saved: in a shared folder such as /tmp, another user's link, file or
  // FIFO under the name takes nothing of the job. A FIFO without a reader fails at once
  // instead of hanging.
  Status open(const JobFormat&) override {
    AppendingFile file = openForAppending(path_, fileErrorCode);
    if (file.fd < 0) return {file.code, std::move(file.refusal)};
    fd_ = file.fd;
    sigpipe_.emplace();
    if (const int code = lockForTheJob()) {
      abandon();
      return code;
    }
    return 0;
  }

  Status write(std::string_view bytes) override { return buffer_.addLine(bytes); }

  Status close() override {
    int result = buffer_.flush();
    if (::close(fd_) != 0 && errno != EINTR && result == 0) result = fileErrorCode(errno, false);
    release();
    return result;
  }

  void abandon() override {
    if (fd_ < 0) return;
    ::close(fd_);
    release();
  }

 private:
  // Jobs of several programs on one file follow one another whole: under O_APPEND alone
  // their blocks would interleave, each cut mid-line. A job waits for the one before it to
  // end, closing the file lets the next one go; a lock held beyond the stall limit (a job
  // that hangs, a `flock FILE sleep 60`) fails the job as not ready rather than freezing the
  // program.
  int lockForTheJob() const {
    // A lock that is held fails with EWOULDBLOCK, which is EAGAIN.
    const int error = retryWithinStallLimit(
        limit_, [this] { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0 ? 0 : errno; });
    if (error == ETIMEDOUT) return Result::NotReady;
    return error ? fileErrorCode(error, false) : 0;
  }
  int sendBlock(std::string_view block) {
    const int error = writeAll(fd_, block, limit_);
    return error ? fileErrorCode(error, false) : 0;
  }
  void release() {
    buffer_.discard();
    fd_ = -1;
    sigpipe_.reset();
  }

  std::string path_;
  StallLimit limit_;
  int fd_ = -1;
  BlockBuffer buffer_{[this](std::string_view block) { return sendBlock(block); }};
  std::optional<SigpipeIgnored> sigpipe_;
};

}  // namespace

std::unique_ptr<PrinterTarget> makeFilePrinter(std::string path, StallLimit limit) {
  return std::make_unique<FilePrinter>(std::move(path), limit);
}

}  // namespace vt
