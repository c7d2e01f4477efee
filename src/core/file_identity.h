// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace vt {

// A file on this machine by its device and inode, whatever name or link leads to it.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

}  // namespace vt
