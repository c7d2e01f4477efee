// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include "core/list_bytes.h"

namespace vt::test {

// A list's bytes handed over a few at a time, as a pipe may hand them, so that a case also
// crosses block boundaries in the middle of a line end, a quote or the byte order mark.
class StringListBytes : public ListBytes {
 public:
  explicit StringListBytes(std::string bytes,
                           std::size_t blockSize = std::numeric_limits<std::size_t>::max())
      : bytes_(std::move(bytes)), block_(blockSize) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, block_, bytes_.size() - at_});
    bytes_.copy(buffer, count, at_);
    at_ += count;
    return count;
  }
  int result() override { return 0; }

 private:
  std::string bytes_;
  std::size_t block_;
  std::size_t at_ = 0;
};

}  // namespace vt::test
