// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/list_bytes.h"

namespace vt {

// A CSV separator that no byte is: a header without a separator makes a list of one column.
constexpr int NoSeparator = 256;

// How far the start of a list is held for guessing its separator: a header is decided by
// what of it comes within this many bytes.
constexpr std::size_t MaxGuessBytes = 64 * 1024;

// The separators outside quotes on the first line of a list that holds something other than
// blanks and separators (its header, or its first record), counted as a CSV reader sees them.
struct HeaderCount {
  std::size_t commas = 0;
  std::size_t semicolons = 0;
  std::size_t tabs = 0;
  int64_t line = 1;       // where that line begins, counting from 1
  bool complete = false;  // its end was among the bytes
};
HeaderCount countSeparators(std::string_view start);

// The separator the count shows: the only one that occurs, or one that occurs at least
// twice as often as any other; NoSeparator when none does. Otherwise the reason the list is
// refused, and the separator is 0.
struct SeparatorGuess {
  int separator = 0;
  std::string problem;
};
SeparatorGuess guessSeparator(const HeaderCount& count);

// A list's bytes whose start can be looked at before they are read: the bytes held are
// handed on first, then the rest as it comes.
class HeldStartBytes : public ListBytes {
 public:
  explicit HeldStartBytes(ListBytes& bytes) : bytes_(bytes) {}

  // The start of the list as far as its first line with text ends, or MaxGuessBytes, or the
  // end of the data.
  std::string_view start();
  std::size_t read(char* buffer, std::size_t size) override;
  int result() override { return bytes_.result(); }

 private:
  ListBytes& bytes_;
  std::string held_;
  std::size_t at_ = 0;
  bool ended_ = false;
};

}  // namespace vt
