// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/list_bytes.h"
#include "core/text_file.h"

namespace vt {

// An open file of the file layer; its pending result code is the failure.
std::unique_ptr<ListBytes> fileListBytes(TextFile& file);

// The bytes of a list with its line ends made one: CR LF, LF and a lone CR each come as one
// '\n'. A UTF-8 byte order mark at the start is skipped. Lines are counted from 1.
class ListInput {
 public:
  static constexpr int End = -1;

  explicit ListInput(ListBytes& bytes) : bytes_(bytes) {}

  // The next byte, or End at the end of the data or after a failed read.
  int next() {
    const int byte = take();
    if (byte == '\n') ++line_;
    if (byte != '\r') return byte;
    if (peek() == '\n') take();
    ++line_;
    return '\n';
  }
  // The byte next() gives next, left to be read.
  int upcoming() {
    const int byte = peek();
    return byte == '\r' ? '\n' : byte;
  }
  // The line of the byte next() gives next.
  int64_t line() const { return line_; }
  // 0, or the result code of the read that failed.
  int failure() { return bytes_.result(); }

 private:
  int take() {
    if (at_ == length_ && !refill()) return End;
    return static_cast<unsigned char>(buffer_[at_++]);
  }
  int peek() {
    if (at_ == length_ && !refill()) return End;
    return static_cast<unsigned char>(buffer_[at_]);
  }
  bool refill();

  ListBytes& bytes_;
  std::array<char, 16 * 1024> buffer_{};
  std::size_t at_ = 0;
  std::size_t length_ = 0;
  bool started_ = false;
  bool ended_ = false;
  int64_t line_ = 1;
};

}  // namespace vt
