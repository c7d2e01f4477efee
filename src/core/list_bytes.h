// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace vt {

// The bytes of an address list as they come: a file or standard input, read a block at a
// time so that a list of any length costs the same memory.
class ListBytes {
 public:
  virtual ~ListBytes() = default;
  // Up to size bytes into buffer; 0 at the end of the data or after a failed read.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
  // 0, or the result code of the read that failed.
  virtual int result() = 0;
};

}  // namespace vt
