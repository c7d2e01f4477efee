// SPDX-License-Identifier: MIT
#include "platform/posix/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <deque>
#include <utility>
#include <vector>

#include "core/result_codes.h"
#include "platform/posix/file_errors.h"
#include "platform/posix/write_all.h"

namespace vt {

namespace {

constexpr int MaxSymbolicLinks = 40;
constexpr int TemporaryNameTries = 100;
// A temporary file's name is ".NAME.vellotagger-" and six letters: the program's name in it
// tells its own from other programs' (rsync makes ".NAME.XXXXXX" beside NAME too).
constexpr std::string_view TemporaryMark = ".vellotagger-";
constexpr std::string_view TemporaryLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t TemporaryRandom = 6;
constexpr std::size_t TemporaryExtra = 1 + TemporaryMark.size() + TemporaryRandom;

// A descriptor, closed at the end.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// The names to walk through in a path; "." adds none.
std::deque<std::string> namesOf(std::string_view path) {
  std::deque<std::string> names;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    if (!name.empty() && name != ".") names.emplace_back(name);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
  }
  return names;
}

// A sticky folder that others than its owner may add names to, as /tmp: what is in it under
// a name may be anyone's.
bool isShared(const struct stat& folder) {
  return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// What the kernel's fs.protected_symlinks, protected_regular and protected_fifos guard
// against, whatever they are set to: a name in a shared folder that is neither the user's nor
// the folder owner's may have been put there to catch the user's writes.
bool mayBeATrap(const struct stat& folder, const struct stat& entry) {
  return isShared(folder) && entry.st_uid != ::geteuid() && entry.st_uid != folder.st_uid;
}

std::string refusal(const struct stat& entry, const std::string& path) {
  if (S_ISLNK(entry.st_mode))
    return "another user's link in a shared folder is not followed: " + path;
  const char* kind = S_ISREG(entry.st_mode)    ? "file"
                     : S_ISFIFO(entry.st_mode) ? "FIFO"
                     : S_ISSOCK(entry.st_mode) ? "socket"
                                               : "device";
  return std::string("another user's ") + kind + " in a shared folder is not written: " + path;
}

// A link in /proc may name a descriptor rather than a path (a pipe behind /dev/stdout).
bool onProc(int folder) {
  struct statfs system {};
  return ::fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

// A FIFO, a socket or a device goes at its partner's pace and stays without blocking, so a
// partner that stops cannot hang the program (writeAll waits within the stall limit).
void blockUnlessPartnerPaced(int fd, const struct stat& status) {
  if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISCHR(status.st_mode)) return;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

// The start of the temporary files' names beside NAME, with NAME cut so that a whole name is
// no longer than the longest the file's own may be.
std::string temporaryPrefix(int folder, const std::string& name) {
  const long longest = ::fpathconf(folder, _PC_NAME_MAX);
  const std::size_t room = static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX);
  const std::size_t kept = room > TemporaryExtra ? room - TemporaryExtra : 1;
  return "." + name.substr(0, kept) + std::string(TemporaryMark);
}

bool isTemporaryName(std::string_view found, std::string_view prefix) {
  return found.size() == prefix.size() + TemporaryRandom && found.starts_with(prefix) &&
         found.find_first_not_of(TemporaryLetters, prefix.size()) == std::string_view::npos;
}

// A writer holds an flock on its temporary file from when it is made until it is renamed or
// removed, and the kernel lets the lock go when its holder ends, however it ends (SIGKILL, a
// crash): so a temporary file whose lock can be taken is stale, as no living process writes
// it. Where the file system has no flock, a writer goes without and no file is stale.
bool lockTemporary(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// Whether the folder still has the file under the name.
bool stillNamed(int folder, const std::string& name, const struct stat& file) {
  struct stat named {};
  return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         named.st_dev == file.st_dev && named.st_ino == file.st_ino;
}

// Removes the temporary file of the name if it is stale and the user's or the file owner's
// (whom a replacement's temporary file is given to).
void removeIfStale(int folder, const std::string& name, uid_t fileOwner) {
  Descriptor fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) fd.reset(::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  if (status.st_uid != ::geteuid() && status.st_uid != fileOwner) return;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;  // its writer is at work
  if (stillNamed(folder, name, status)) ::unlinkat(folder, name.c_str(), 0);
}

// What saves of the file killed before they were done left beside it.
void removeStaleTemporaries(int folder, const std::string& prefix, uid_t fileOwner) {
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!listing) {
    if (fd >= 0) ::close(fd);
    return;
  }
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(listing))
    if (isTemporaryName(entry->d_name, prefix)) stale.emplace_back(entry->d_name);
  ::closedir(listing);
  for (const std::string& name : stale) removeIfStale(folder, name, fileOwner);
}

// A new temporary file beside NAME in the folder, locked, as mkostemp would make one: 0 or an
// errno. A cleaner that took the lock of a file just made, before its writer did, may remove
// it: another name is tried then.
int makeTemporary(int folder, const std::string& prefix, std::string& temporary, Descriptor& fd) {
  for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
    std::array<unsigned char, TemporaryRandom> random{};
    if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size()))
      continue;
    temporary = prefix;
    for (unsigned char byte : random) temporary += TemporaryLetters[byte % TemporaryLetters.size()];
    fd.reset(::openat(folder, temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600));
    if (!fd && errno != EEXIST) return errno;
    struct stat made {};
    if (fd && lockTemporary(fd.get()) && ::fstat(fd.get(), &made) == 0 &&
        stillNamed(folder, temporary, made))
      return 0;
  }
  return EEXIST;
}

// Whether the new file has the old one's owner and group, as the replacement must; only a
// privileged user can give a file to another user.
bool keepOwner(int fd, const struct stat* existing) {
  if (!existing) return true;
  struct stat made {};
  if (::fstat(fd, &made) == 0 && made.st_uid == existing->st_uid && made.st_gid == existing->st_gid)
    return true;
  return ::fchown(fd, existing->st_uid, existing->st_gid) == 0;
}

// Makes the rename last through a crash, where the folder can be opened and flushed. The new
// file is in place either way, so a failure here is no failure of the replacement.
void syncFolder(int folder) {
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// The way from a name to the file it leads to, one name at a time from descriptors (O_PATH,
// O_NOFOLLOW), with the symbolic links followed here rather than by the kernel: each folder
// and each link is judged as it was opened, so nothing can be swapped in between the look and
// the use.
struct PathWalk {
  // What the last name is, once the walk has come to it.
  struct LastName {
    bool found = false;        // false: there is no file under the name
    bool throughLink = false;  // a link of /proc to what is no file nor folder (a pipe)
    struct stat status {};     // the name's own, or what the /proc link leads to
  };

  Descriptor folder;
  struct stat folderStatus {};
  std::string folderPath;         // as far as the walk has come; empty for the working folder
  std::deque<std::string> names;  // still to walk, the file's own last
  int links = 0;

  // At the root for an absolute path, else in the working folder.
  int startAt(bool root) {
    folder.reset(::open(root ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder || ::fstat(folder.get(), &folderStatus) != 0) return fileResultCode(errno, true);
    folderPath = root ? "/" : "";
    return 0;
  }

  int start(const std::string& path) {
    if (const int code = startAt(path.starts_with('/'))) return code;
    names = namesOf(path);
    return 0;
  }

  const std::string& name() const { return names.front(); }
  std::string path() const { return joined(folderPath, name()); }

  // Goes on with the text of the link that the next name is, in its place.
  int follow(int link) {
    std::array<char, PATH_MAX> text{};
    const ssize_t length = ::readlinkat(link, "", text.data(), text.size() - 1);
    if (length < 0) return fileResultCode(errno, false);
    if (++links > MaxSymbolicLinks) return Result::PathNotFound;
    const std::string_view destination(text.data(), static_cast<std::size_t>(length));
    const std::deque<std::string> more = namesOf(destination);
    names.pop_front();
    names.insert(names.begin(), more.begin(), more.end());
    return destination.starts_with('/') ? startAt(true) : 0;
  }

  // Walks into the folders on the way to the last name, following the links among them.
  int toLastFolder(std::string& refused) {
    while (names.size() > 1) {
      Descriptor next(::openat(folder.get(), name().c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      struct stat status {};
      if (!next || ::fstat(next.get(), &status) != 0) return fileResultCode(errno, true);
      if (S_ISLNK(status.st_mode)) {
        if (mayBeATrap(folderStatus, status)) {
          refused = refusal(status, path());
          return Result::AccessDenied;
        }
        if (const int code = follow(next.get())) return code;
      } else if (S_ISDIR(status.st_mode)) {
        folderPath = path();
        folder = std::move(next);
        folderStatus = status;
        names.pop_front();
      } else {
        return Result::PathNotFound;
      }
    }
    return 0;
  }

  // Walks to the last name, following the links on the way and the last name's own: 0 and
  // what the name is, or the code of a name that cannot be had (a folder, another user's name
  // in a shared folder, with refused saying why).
  int toLastName(std::string& refused, LastName& last) {
    for (;;) {
      if (names.empty()) return Result::AccessDenied;  // a folder
      if (const int code = toLastFolder(refused)) return code;
      const char* lastName = name().c_str();
      const Descriptor entry(::openat(folder.get(), lastName, O_PATH | O_NOFOLLOW | O_CLOEXEC));
      last = {};
      if (!entry) return errno == ENOENT ? 0 : fileResultCode(errno, false);
      if (::fstat(entry.get(), &last.status) != 0) return fileResultCode(errno, false);
      last.found = true;
      if (S_ISDIR(last.status.st_mode)) return Result::AccessDenied;
      if (mayBeATrap(folderStatus, last.status)) {
        refused = refusal(last.status, path());
        return Result::AccessDenied;
      }
      if (!S_ISLNK(last.status.st_mode)) return 0;
      // What a link of /proc leads to that is no file nor folder is written through the link.
      struct stat reached {};
      if (onProc(folder.get()) && ::fstatat(folder.get(), lastName, &reached, 0) == 0 &&
          !S_ISREG(reached.st_mode) && !S_ISDIR(reached.st_mode)) {
        last.throughLink = true;
        last.status = reached;
        return 0;
      }
      if (const int code = follow(entry.get())) return code;
    }
  }
};

int FileReplacement::begin(const std::string& name) {
  cancel();
  failureDetail_.clear();
  if (name.empty()) return Result::FileNotFound;
  PathWalk place;
  if (const int code = place.start(name)) return code;
  const bool folderWanted = name.ends_with('/');
  PathWalk::LastName last;
  if (const int code = place.toLastName(failureDetail_, last)) return code;
  if (!last.found) return folderWanted ? Result::AccessDenied : beginReplacement(place, nullptr);
  if (last.throughLink) return beginInPlace(place, last.status, InPlace::Stream, true);
  if (folderWanted) return Result::PathNotFound;
  if (S_ISREG(last.status.st_mode)) return beginReplacement(place, &last.status);
  return beginInPlace(place, last.status, InPlace::Stream);
}

int FileReplacement::beginNew(const std::string& folder, const std::string& stem,
                              const std::string& extension) {
  // The most names tried: past it, the folder is taken to be full of them.
  constexpr int MostAttempts = 1000;
  cancel();
  failureDetail_.clear();
  PathWalk place;
  if (const int code = place.startAt(folder.starts_with('/'))) return code;
  place.names = namesOf(folder);
  place.names.push_back(stem);
  if (const int code = place.toLastFolder(failureDetail_)) return code;
  signalsHeld_.emplace();
  for (int attempt = 1; attempt <= MostAttempts; ++attempt) {
    const std::string name =
        stem + (attempt == 1 ? "" : "-" + std::to_string(attempt)) + "." + extension;
    const int fd = ::openat(place.folder.get(), name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    fd_ = fd;
    folder_ = place.folder.release();
    temporary_ = name_ = name;
    target_ = joined(place.folderPath, name);
    syncing_ = true;
    created_ = true;
    return 0;
  }
  const int error = errno;
  signalsHeld_.reset();
  return fileResultCode(error, false);
}

// Opens the file that was looked at, under its name in its folder; a file that took the name
// since is not written.
int FileReplacement::beginInPlace(const PathWalk& place, const struct stat& existing, InPlace kind,
                                  bool throughLink) {
  const int follow = throughLink ? 0 : O_NOFOLLOW;
  Descriptor fd(::openat(place.folder.get(), place.name().c_str(),
                         O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | follow));
  if (!fd) return fileResultCode(errno, false);
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) return fileResultCode(errno, false);
  if (opened.st_dev != existing.st_dev || opened.st_ino != existing.st_ino)
    return Result::AccessDenied;
  blockUnlessPartnerPaced(fd.get(), opened);
  if (kind == InPlace::File && ::ftruncate(fd.get(), 0) != 0) return fileResultCode(errno, false);
  fd_ = fd.release();
  target_ = place.path();
  syncing_ = kind == InPlace::File;
  return 0;
}

int FileReplacement::beginReplacement(PathWalk& place, const struct stat* existing) {
  const int folder = place.folder.get();
  const std::string& name = place.name();
  // The rename would also replace a file the user may not write to.
  if (existing && ::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0)
    return fileResultCode(errno, false);
  // A new file under this name would leave the other names with the old content.
  if (existing && existing->st_nlink > 1) return beginInPlace(place, *existing, InPlace::File);
  const std::string prefix = temporaryPrefix(folder, name);
  removeStaleTemporaries(folder, prefix, existing ? existing->st_uid : ::geteuid());
  signalsHeld_.emplace();
  Descriptor made;
  std::string temporary;
  if (const int error = makeTemporary(folder, prefix, temporary, made)) {
    signalsHeld_.reset();
    // A folder that takes no new files, one the user may not add to or one of /proc: the file
    // itself may still be written, and what it says to that is the save's result.
    if (existing && (error == EACCES || error == EPERM || error == ENOENT || error == EROFS))
      return beginInPlace(place, *existing, InPlace::File);
    return fileResultCode(error, false);
  }
  // The owner first: changing it may clear the set-user and set-group bits.
  const bool ownerKept = keepOwner(made.get(), existing);
  const mode_t permissions = existing ? existing->st_mode & 07777 : 0666 & ~currentUmask();
  const int code =
      !ownerKept || ::fchmod(made.get(), permissions) == 0 ? 0 : fileResultCode(errno, false);
  if (!ownerKept || code != 0) {
    ::unlinkat(folder, temporary.c_str(), 0);
    signalsHeld_.reset();
    return ownerKept ? code : beginInPlace(place, *existing, InPlace::File);
  }
  // The lock lasts until the rename, after the file is closed for writing.
  lock_ = ::fcntl(made.get(), F_DUPFD_CLOEXEC, 0);
  fd_ = made.release();
  folder_ = place.folder.release();
  name_ = name;
  temporary_ = temporary;
  target_ = place.path();
  syncing_ = true;
  return 0;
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
  if (result == 0 && created_) {
    temporary_.clear();
    syncFolder(folder_);
  } else if (result == 0 && !temporary_.empty()) {
    result = putInPlace();
  }
  cancel();
  return result;
}

int FileReplacement::putInPlace() {
  if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0)
    return fileResultCode(errno, false);
  temporary_.clear();
  syncFolder(folder_);
  return 0;
}

void FileReplacement::cancel() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
  temporary_.clear();
  for (int* fd : {&lock_, &folder_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  syncing_ = false;
  created_ = false;
  signalsHeld_.reset();
}

bool FileReplacement::endingSignalWaiting() const {
  return signalsHeld_ && heldEndingSignal() != 0;
}

AppendingFile openForAppending(const std::string& name,
                               int (*resultCode)(int error, bool directoryMissing)) {
  AppendingFile file;
  const auto failed = [&file](int code) {
    file.code = code;
    return file;
  };
  if (name.empty()) return failed(Result::FileNotFound);
  PathWalk place;
  if (const int code = place.start(name)) return failed(code);
  PathWalk::LastName last;
  if (const int code = place.toLastName(file.refusal, last)) return failed(code);
  // A new file's name is not followed where one comes in the meantime; the file that is
  // opened must be the one looked at, or one that no one may have put there to catch the job.
  const int follow = last.throughLink ? 0 : O_NOFOLLOW;
  Descriptor fd(::openat(place.folder.get(), place.name().c_str(),
                         O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | follow,
                         0666));
  if (!fd) return failed(resultCode(errno, errno == ENOENT));
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0) return failed(fileResultCode(errno, false));
  if (last.found && (opened.st_dev != last.status.st_dev || opened.st_ino != last.status.st_ino))
    return failed(Result::AccessDenied);
  if (!last.throughLink && mayBeATrap(place.folderStatus, opened)) {
    file.refusal = refusal(opened, place.path());
    return failed(Result::AccessDenied);
  }
  blockUnlessPartnerPaced(fd.get(), opened);
  file.fd = fd.release();
  return file;
}

}  // namespace vt
