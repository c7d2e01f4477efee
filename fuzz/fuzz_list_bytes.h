// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/list_bytes.h"

namespace vt::fuzz {

// A list's bytes in blocks of sizes the fuzzer chose, a different one each read; all a read
// asks for when no sizes are given.
class BlockBytes : public ListBytes {
 public:
  BlockBytes(const std::string& bytes, std::vector<uint8_t> sizes)
      : bytes_(bytes), sizes_(std::move(sizes)) {}
  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t block = sizes_.empty() ? size : 1 + sizes_[reads_++ % sizes_.size()];
    const std::size_t count = std::min({size, block, bytes_.size() - at_});
    bytes_.copy(buffer, count, at_);
    at_ += count;
    return count;
  }
  int result() override { return 0; }

 private:
  const std::string& bytes_;
  std::vector<uint8_t> sizes_;
  std::size_t at_ = 0;
  std::size_t reads_ = 0;
};

}  // namespace vt::fuzz
