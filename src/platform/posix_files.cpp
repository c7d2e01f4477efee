#include "platform/posix_files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/result_codes.h"
#include "platform/file_errors.h"
#include "platform/pipe_wait.h"
#include "platform/terminal_guard.h"
#include "platform/write_all.h"

namespace vt {

namespace {

constexpr std::size_t WriteBufferSize = 4096;
constexpr int MaxSymbolicLinks = 40;

std::string parentDirectory(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file result code for a failed system call on path.
int resultCode(int error, const std::string& path) {
  return fileResultCode(error, error == ENOENT && directoryOfPathMissing(path));
}

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Follows symbolic links to the file a save must replace; a missing file is its own target.
int resolveTarget(const std::string& name, std::string& target) {
  std::string path = name;
  for (int hop = 0; hop < MaxSymbolicLinks; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      if (errno != ENOENT) return resultCode(errno, path);
      target = path;
      return 0;
    }
    if (!S_ISLNK(status.st_mode)) {
      target = path;
      return 0;
    }
    std::array<char, PATH_MAX> link{};
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size() - 1);
    if (length < 0) return resultCode(errno, path);
    const std::string destination(link.data(), static_cast<std::size_t>(length));
    path = destination.starts_with('/') ? destination : parentDirectory(path) + "/" + destination;
  }
  return Result::PathNotFound;
}

// Makes the rename last through a crash, where the directory can be opened and flushed. The
// new file is in place either way, so a failure here is no failure of the save.
void syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A text file on the Linux file system. Reading is buffered and reads only what is asked
// for. A save writes a temporary file beside the target and renames it over the target
// when it is closed, so a failed save leaves the old file whole. A target that cannot be
// renamed over is written in place: a FIFO or a device; and a file whose replacement would
// not be the same file to its other users: one in a directory the user may not add to (a
// shared folder), one with other hard links, one of another user's that would become the
// user's own.
class PosixTextFile : public TextFile {
 public:
  ~PosixTextFile() override { abandon(); }

  void bind(std::string_view name) override {
    abandon();
    name_ = name;
    bound_ = true;
  }

  void openForReading() override {
    if (!startStep()) return;
    fd_ = openWithoutWaiting(name_.c_str(), O_RDONLY);
    if (fd_ < 0) return fail(resultCode(errno, name_));
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || S_ISDIR(status.st_mode)) {
      abandon();
      return fail(Result::AccessDenied);
    }
    mode_ = Mode::Reading;
    readPosition_ = readLength_ = 0;
    atEnd_ = false;
  }

  void create() override {
    if (!startStep()) return;
    std::string target;
    if (const int code = resolveTarget(name_, target)) return fail(code);
    struct stat status {};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) return fail(resultCode(errno, target));
    if ((exists && S_ISDIR(status.st_mode)) || (!exists && target.ends_with('/')))
      return fail(Result::AccessDenied);
    if (exists && !S_ISREG(status.st_mode)) return createInPlace(target, InPlace::Stream);
    createReplacement(target, exists ? &status : nullptr);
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

  void write(std::string_view bytes) override {
    if (result_ != 0) return;
    if (mode_ != Mode::Writing)
      return fail(mode_ == Mode::Reading ? Result::NotOpenForWriting : Result::NotOpen);
    writeBuffer_.append(bytes);
    if (writeBuffer_.size() >= WriteBufferSize) flush();
  }

  void close() override {
    if (mode_ == Mode::Closed) return fail(Result::NotOpen);
    if (mode_ == Mode::Writing && result_ == 0) flush();
    if (syncing_ && result_ == 0 && ::fsync(fd_) != 0) fail(resultCode(errno, name_));
    const int closed = ::close(fd_);
    if (closed != 0) fail(resultCode(errno, name_));
    fd_ = -1;
    const bool writing = mode_ == Mode::Writing;
    mode_ = Mode::Closed;
    if (writing && replacing_) replaceTarget();
  }

  int takeResult() override { return std::exchange(result_, 0); }

 private:
  enum class Mode { Closed, Reading, Writing };
  // A FIFO or a device takes the bytes as they come; a file is emptied first and flushed to
  // disk at the end.
  enum class InPlace { Stream, File };

  // Every open and create starts from a closed file bound to a name.
  bool startStep() {
    abandon();
    if (!bound_) fail(Result::NotAssigned);
    return bound_;
  }

  // Closes without keeping anything; an unfinished replacement is removed.
  void abandon() {
    if (fd_ >= 0) ::close(fd_);
    if (replacing_ && mode_ == Mode::Writing) ::unlink(temporary_.c_str());
    fd_ = -1;
    mode_ = Mode::Closed;
    replacing_ = false;
    syncing_ = false;
    signalsHeld_.reset();
    writeBuffer_.clear();
  }

  void createInPlace(const std::string& target, InPlace kind) {
    const int truncate = kind == InPlace::File ? O_TRUNC : 0;
    fd_ = openWithoutWaiting(target.c_str(), O_WRONLY | truncate);
    if (fd_ < 0) return fail(resultCode(errno, target));
    mode_ = Mode::Writing;
    syncing_ = kind == InPlace::File;
  }

  void createReplacement(const std::string& target, const struct stat* existing) {
    // The rename would also replace a file the user may not write to.
    if (existing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
      return fail(resultCode(errno, target));
    // A new file under this name would leave the other names with the old lines.
    if (existing && existing->st_nlink > 1) return createInPlace(target, InPlace::File);
    // Until the temporary file is renamed or removed, a signal to end the program waits.
    signalsHeld_.emplace();
    std::string pattern = parentDirectory(target) + "/." + baseName(target) + ".XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    fd_ = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd_ < 0) {
      const int error = errno;
      signalsHeld_.reset();
      // A directory the user may not add to: the file itself may still be written.
      if (existing && (error == EACCES || error == EPERM))
        return createInPlace(target, InPlace::File);
      return fail(resultCode(error, pattern));
    }
    temporary_ = path.data();
    target_ = target;
    replacing_ = true;
    syncing_ = true;
    mode_ = Mode::Writing;
    // The owner first: changing it may clear the set-user and set-group bits.
    if (!keepOwner(existing)) {
      abandon();
      return createInPlace(target, InPlace::File);
    }
    const mode_t permissions = existing ? existing->st_mode & 07777 : 0666 & ~currentUmask();
    if (::fchmod(fd_, permissions) != 0) return fail(resultCode(errno, temporary_));
  }

  // Whether the new file has the old one's owner and group, as the replacement must; only a
  // privileged user can give a file to another user.
  bool keepOwner(const struct stat* existing) const {
    if (!existing) return true;
    struct stat made {};
    if (::fstat(fd_, &made) == 0 && made.st_uid == existing->st_uid &&
        made.st_gid == existing->st_gid)
      return true;
    return ::fchown(fd_, existing->st_uid, existing->st_gid) == 0;
  }

  void replaceTarget() {
    if (result_ == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0)
      fail(resultCode(errno, target_));
    if (result_ != 0)
      ::unlink(temporary_.c_str());
    else
      syncDirectory(parentDirectory(target_));
    replacing_ = false;
    signalsHeld_.reset();
  }

  bool fillReadBuffer() {
    // EAGAIN comes only from a FIFO, socket or device: wait for its partner, or give up as
    // not ready.
    StallTimer stall;
    ssize_t count;
    int error = 0;
    do {
      count = ::read(fd_, readBuffer_.data(), readBuffer_.size());
      error = count < 0 ? errno : 0;
    } while (error == EINTR || (error == EAGAIN && stall.wait(fd_, false)));
    if (count < 0) fail(error == EAGAIN ? Result::NotReady : resultCode(error, name_));
    readPosition_ = 0;
    readLength_ = count > 0 ? static_cast<std::size_t>(count) : 0;
    // A terminal or a FIFO would wait again after its end: it is read no further.
    atEnd_ = readLength_ == 0;
    return !atEnd_;
  }

  void flush() {
    const int error = writeAll(fd_, writeBuffer_);
    if (error) fail(error == ETIMEDOUT ? Result::NotReady : resultCode(error, name_));
    writeBuffer_.clear();
  }

  // A later failure replaces the pending one, as a failed close replaces a failed write.
  void fail(int code) { result_ = code; }

  std::string name_;
  bool bound_ = false;
  int fd_ = -1;
  Mode mode_ = Mode::Closed;
  bool replacing_ = false;
  bool syncing_ = false;
  std::optional<guard::EndingSignalsHeld> signalsHeld_;
  std::string temporary_;
  std::string target_;
  std::array<char, 512> readBuffer_{};
  std::size_t readPosition_ = 0;
  std::size_t readLength_ = 0;
  bool atEnd_ = false;
  std::string writeBuffer_;
  int result_ = 0;
};

class PosixFileLayer : public FileLayer {
 public:
  std::unique_ptr<TextFile> newTextFile() override { return std::make_unique<PosixTextFile>(); }
};

}  // namespace

std::unique_ptr<FileLayer> makeSystemFileLayer() {
  // A file size limit and a FIFO whose reader went away become error codes, not the end of
  // the program.
  ::signal(SIGXFSZ, SIG_IGN);
  ::signal(SIGPIPE, SIG_IGN);
  return std::make_unique<PosixFileLayer>();
}

}  // namespace vt
