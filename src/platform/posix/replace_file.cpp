#include "platform/posix/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <vector>

#include "core/result_codes.h"
#include "platform/posix/file_errors.h"
#include "platform/posix/pipe_wait.h"
#include "platform/posix/write_all.h"

namespace vt {

namespace {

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

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Follows symbolic links to the file the rename must replace; a missing file is its own
// target.
int resolveTarget(const std::string& name, std::string& target) {
  std::string path = name;
  for (int hop = 0; hop < MaxSymbolicLinks; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      if (errno != ENOENT) return pathResultCode(errno, path);
      target = path;
      return 0;
    }
    if (!S_ISLNK(status.st_mode)) {
      target = path;
      return 0;
    }
    std::array<char, PATH_MAX> link{};
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size() - 1);
    if (length < 0) return pathResultCode(errno, path);
    const std::string destination(link.data(), static_cast<std::size_t>(length));
    path = destination.starts_with('/') ? destination : parentDirectory(path) + "/" + destination;
  }
  return Result::PathNotFound;
}

// Makes the rename last through a crash, where the directory can be opened and flushed. The
// new file is in place either way, so a failure here is no failure of the replacement.
void syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int FileReplacement::begin(const std::string& name) {
  cancel();
  // What the name reaches through its links, magic ones such as /dev/stdout's included: a
  // FIFO or a device is opened by the name itself and written where it is.
  struct stat status {};
  const bool exists = ::stat(name.c_str(), &status) == 0;
  if (!exists && errno != ENOENT) return pathResultCode(errno, name);
  if (exists && S_ISDIR(status.st_mode)) return Result::AccessDenied;
  if (exists && !S_ISREG(status.st_mode)) return beginInPlace(name, InPlace::Stream);
  std::string target;
  if (const int code = resolveTarget(name, target)) return code;
  if (!exists && target.ends_with('/')) return Result::AccessDenied;
  return beginReplacement(target, exists ? &status : nullptr);
}

int FileReplacement::beginInPlace(const std::string& target, InPlace kind) {
  const int truncate = kind == InPlace::File ? O_TRUNC : 0;
  fd_ = openWithoutWaiting(target.c_str(), O_WRONLY | truncate);
  if (fd_ < 0) return pathResultCode(errno, target);
  target_ = target;
  syncing_ = kind == InPlace::File;
  return 0;
}

int FileReplacement::beginReplacement(const std::string& target, const struct stat* existing) {
  // The rename would also replace a file the user may not write to.
  if (existing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return pathResultCode(errno, target);
  // A new file under this name would leave the other names with the old content.
  if (existing && existing->st_nlink > 1) return beginInPlace(target, InPlace::File);
  signalsHeld_.emplace();
  std::string pattern = parentDirectory(target) + "/." + baseName(target) + ".XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  fd_ = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    signalsHeld_.reset();
    // A directory the user may not add to: the file itself may still be written.
    if (existing && (error == EACCES || error == EPERM)) return beginInPlace(target, InPlace::File);
    return pathResultCode(error, pattern);
  }
  temporary_ = path.data();
  target_ = target;
  syncing_ = true;
  // The owner first: changing it may clear the set-user and set-group bits.
  if (!keepOwner(existing)) {
    cancel();
    return beginInPlace(target, InPlace::File);
  }
  const mode_t permissions = existing ? existing->st_mode & 07777 : 0666 & ~currentUmask();
  if (::fchmod(fd_, permissions) != 0) {
    const int code = pathResultCode(errno, temporary_);
    cancel();
    return code;
  }
  return 0;
}

// Whether the new file has the old one's owner and group, as the replacement must; only a
// privileged user can give a file to another user.
bool FileReplacement::keepOwner(const struct stat* existing) const {
  if (!existing) return true;
  struct stat made {};
  if (::fstat(fd_, &made) == 0 && made.st_uid == existing->st_uid &&
      made.st_gid == existing->st_gid)
    return true;
  return ::fchown(fd_, existing->st_uid, existing->st_gid) == 0;
}

int FileReplacement::write(std::string_view bytes) {
  if (fd_ < 0) return Result::NotOpen;
  const int error = writeAll(fd_, bytes, limit_);
  // A FIFO or a device that took nothing for the stall limit is not ready.
  if (error == ETIMEDOUT) return Result::NotReady;
  return error ? pathResultCode(error, target_) : 0;
}

int FileReplacement::commit() {
  if (fd_ < 0) return Result::NotOpen;
  int result = 0;
  if (syncing_ && ::fsync(fd_) != 0) result = pathResultCode(errno, target_);
  if (::close(fd_) != 0 && result == 0) result = pathResultCode(errno, target_);
  fd_ = -1;
  if (result == 0 && !temporary_.empty()) result = putInPlace();
  cancel();
  return result;
}

int FileReplacement::putInPlace() {
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return pathResultCode(errno, target_);
  temporary_.clear();
  syncDirectory(parentDirectory(target_));
  return 0;
}

void FileReplacement::cancel() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  syncing_ = false;
  signalsHeld_.reset();
}

bool FileReplacement::endingSignalWaiting() const {
  return signalsHeld_ && heldEndingSignal() != 0;
}

}  // namespace vt
