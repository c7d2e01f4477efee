// SPDX-License-Identifier: MIT
#include "files/address_list_bytes.h"

#include <string_view>

namespace vt {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

class FileListBytes : public ListBytes {
 public:
  explicit FileListBytes(TextFile& file) : file_(file) {}

  std::size_t read(char* buffer, std::size_t size) override {
    std::size_t count = 0;
    for (int byte; count < size && (byte = file_.readByte()) >= 0;)
      buffer[count++] = static_cast<char>(byte);
    return count;
  }
  int result() override {
    // The pending code is kept, so that asking again gives the same answer.
    if (result_ == 0) result_ = file_.takeResult();
    return result_;
  }

 private:
  TextFile& file_;
  int result_ = 0;
};

}  // namespace

std::unique_ptr<ListBytes> fileListBytes(TextFile& file) {
  return std::make_unique<FileListBytes>(file);
}

bool ListInput::refill() {
  at_ = length_ = 0;
  // The byte order mark is looked for in the first three bytes, however they arrive. Once a
  // read has found the end, none follows: a terminal would wait again.
  const std::size_t wanted = started_ ? 1 : ByteOrderMark.size();
  while (!ended_ && length_ < wanted) {
    const std::size_t got = bytes_.read(buffer_.data() + length_, buffer_.size() - length_);
    ended_ = got == 0;
    length_ += got;
  }
  if (!started_) {
    started_ = true;
    if (std::string_view(buffer_.data(), length_).starts_with(ByteOrderMark))
      at_ = ByteOrderMark.size();
    if (at_ == length_ && !ended_) return refill();
  }
  return at_ < length_;
}

}  // namespace vt
