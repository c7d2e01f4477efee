#include "platform/file_errors.h"

#include <sys/stat.h>

#include <cerrno>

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
      return directoryMissing ? 3 : 2;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return 5;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 101;
    case EROFS:
      return 150;
    case ENXIO:  // a FIFO without a reader, a device that is not there
    case ENODEV:
      return 152;
    case EPIPE:      // the reader of a FIFO went away
    case ETIMEDOUT:  // or stopped reading
      return 160;
    default:  // EIO and whatever else the system reports
      return 162;
  }
}

}  // namespace vt
