// SPDX-License-Identifier: MIT
#include "platform/posix/posix_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

#include "core/result_codes.h"
#include "platform/posix/file_errors.h"
#include "platform/posix/pipe_wait.h"
#include "platform/posix/replace_file.h"

namespace vt {

namespace {

constexpr std::size_t WriteBufferSize = 4096;

// A text file on the Linux file system. Reading is buffered and reads only what is asked
// for. A save replaces the file whole when it is closed (FileReplacement), so a failed save
// leaves the old file as it was.
class PosixTextFile : public TextFile {
 public:
  explicit PosixTextFile(StallLimit limit) : limit_(limit), output_(limit) {}
  ~PosixTextFile() override { abandon(); }

  void bind(std::string_view name) override {
    abandon();
    name_ = name;
    bound_ = true;
  }

  void openForReading() override {
    if (!startStep()) return;
    fd_ = openWithoutWaiting(name_.c_str(), O_RDONLY);
    if (fd_ < 0) return fail(pathResultCode(errno, name_));
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || S_ISDIR(status.st_mode)) {
      abandon();
      return fail(Result::AccessDenied);
    }
    mode_ = Mode::Reading;
    readPosition_ = readLength_ = 0;
    atEnd_ = false;
    awaitingWriter_ = S_ISFIFO(status.st_mode);
    regular_ = S_ISREG(status.st_mode);
  }

  void create() override {
    if (!startStep()) return;
    if (const int code = output_.begin(name_)) return fail(code);
    mode_ = Mode::Writing;
  }

  int readByte() override {
    if (result_ != 0) return -1;
    if (mode_ != Mode::Reading) {
      fail(mode_ == Mode::Writing ? Result::NotOpenForReading : Result::NotOpen);
      return -1;
    }
    if (readPosition_ == readLength_ && (atEnd_ || !fillReadBuffer())) return -1;
    return static_cast<unsigned char>(readBuffer_[readPosition_++]);
  }

  bool mayNeverEnd() const override { return mode_ == Mode::Reading && !regular_; }

  void write(std::string_view bytes) override {
    if (result_ != 0) return;
    if (mode_ != Mode::Writing)
      return fail(mode_ == Mode::Reading ? Result::NotOpenForWriting : Result::NotOpen);
    writeBuffer_.append(bytes);
    if (writeBuffer_.size() >= WriteBufferSize) flush();
  }

  void close() override {
    if (mode_ == Mode::Closed) return fail(Result::NotOpen);
    if (mode_ == Mode::Writing) {
      finishWriting();
    } else if (::close(fd_) != 0) {
      fail(pathResultCode(errno, name_));
    }
    fd_ = -1;
    mode_ = Mode::Closed;
  }

  int takeResult() override { return std::exchange(result_, 0); }

 private:
  enum class Mode { Closed, Reading, Writing };

  // Every open and create starts from a closed file bound to a name.
  bool startStep() {
    abandon();
    if (!bound_) fail(Result::NotAssigned);
    return bound_;
  }

  // Closes without keeping anything; an unfinished save is undone.
  void abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    output_.cancel();
    mode_ = Mode::Closed;
    writeBuffer_.clear();
  }

  // The new lines take the file's place only when every step of the save succeeded.
  void finishWriting() {
    if (result_ == 0) flush();
    if (result_ != 0) return output_.cancel();
    if (const int code = output_.commit()) fail(code);
  }

  bool fillReadBuffer() {
    // A FIFO without a writer yet would read as empty: its writer may still be on its way.
    if (std::exchange(awaitingWriter_, false) && !waitForWriter(fd_, limit_)) {
      fail(Result::NotReady);
      atEnd_ = true;
      return false;
    }
    // EAGAIN comes only from a FIFO, socket or device: wait for its partner, or give up as
    // not ready.
    StallTimer stall(limit_);
    ssize_t count;
    int error = 0;
    do {
      count = ::read(fd_, readBuffer_.data(), readBuffer_.size());
      error = count < 0 ? errno : 0;
    } while (error == EINTR || (error == EAGAIN && stall.wait(fd_, false)));
    if (count < 0) fail(error == EAGAIN ? Result::NotReady : pathResultCode(error, name_));
    readPosition_ = 0;
    readLength_ = count > 0 ? static_cast<std::size_t>(count) : 0;
    // A terminal or a FIFO would wait again after its end: it is read no further.
    atEnd_ = readLength_ == 0;
    return !atEnd_;
  }

  void flush() {
    if (const int code = output_.write(writeBuffer_)) fail(code);
    writeBuffer_.clear();
  }

  // A later failure replaces the pending one, as a failed close replaces a failed write.
  void fail(int code) { result_ = code; }

  StallLimit limit_;
  std::string name_;
  bool bound_ = false;
  int fd_ = -1;  // while reading
  FileReplacement output_;
  Mode mode_ = Mode::Closed;
  std::array<char, 512> readBuffer_{};
  std::size_t readPosition_ = 0;
  std::size_t readLength_ = 0;
  bool atEnd_ = false;
  bool awaitingWriter_ = false;  // a FIFO not read from yet
  bool regular_ = false;
  std::string writeBuffer_;
  int result_ = 0;
};

class PosixFileLayer : public FileLayer {
 public:
  explicit PosixFileLayer(StallLimit limit) : limit_(limit) {}
  std::unique_ptr<TextFile> newTextFile() override {
    return std::make_unique<PosixTextFile>(limit_);
  }

 private:
  StallLimit limit_;
};

}  // namespace

namespace {

// Standard input by its descriptor: /dev/stdin is missing where /dev is bare (a chroot).
int statOf(const std::string& path, struct stat& status) {
  return path == "/dev/stdin" ? ::fstat(STDIN_FILENO, &status) : ::stat(path.c_str(), &status);
}

}  // namespace

bool namesSameFile(const std::string& first, const std::string& second) {
  struct stat one {
  }, other{};
  if (statOf(first, one) == 0 && ::stat(second.c_str(), &other) == 0)
    return S_ISREG(one.st_mode) && one.st_dev == other.st_dev && one.st_ino == other.st_ino;
  std::error_code ignored;
  return std::filesystem::absolute(first, ignored).lexically_normal() ==
         std::filesystem::absolute(second, ignored).lexically_normal();
}

std::optional<FileIdentity> fileIdentityOf(const std::string& path) {
  struct stat status {};
  if (statOf(path, status) != 0 || !(S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode)))
    return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

std::unique_ptr<FileLayer> makeSystemFileLayer(StallLimit limit) {
  // A file size limit and a FIFO whose reader went away become error codes, not the end of
  // the program.
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
  return std::make_unique<PosixFileLayer>(limit);
}

}  // namespace vt
