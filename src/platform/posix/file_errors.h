// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace vt {

// The file result code for a failed system call on a file; directoryMissing tells ENOENT
// for a missing directory of the path from a missing file.
int fileResultCode(int error, bool directoryMissing);
// Whether the directory that would hold path is missing (or is no directory).
bool directoryOfPathMissing(const std::string& path);
// The file result code for a failed system call on path.
int pathResultCode(int error, const std::string& path);

}  // namespace vt
