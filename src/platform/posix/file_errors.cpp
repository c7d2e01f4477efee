// SPDX-License-Identifier: MIT
#include "platform/posix/file_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/result_codes.h"

namespace vt {

bool directoryOfPathMissing(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return false;
  struct stat status {};
  return ::stat(path.substr(0, slash).c_str(), &status) != 0 || !S_ISDIR(status.st_mode);
}

int fileResultCode(int error, bool directoryMissing) {
  switch (error) {
    case ENOENT:
      return directoryMissing ? Result::PathNotFound : Result::FileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return Result::PathNotFound;
    case EMFILE:
    case ENFILE:
      return Result::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return Result::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Result::DiskFull;
    case EROFS:
      return Result::WriteProtected;
    case ENXIO:  // a FIFO without a reader, a device that is not there
    case ENODEV:
      return Result::NotReady;
    case EPIPE:      // the reader of a FIFO went away
    case ETIMEDOUT:  // or stopped reading
      return Result::WriteFault;
    default:  // EIO and whatever else the system reports
      return Result::GeneralFailure;
  }
}

int pathResultCode(int error, const std::string& path) {
  return fileResultCode(error, error == ENOENT && directoryOfPathMissing(path));
}

}  // namespace vt
