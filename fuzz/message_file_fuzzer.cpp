// SPDX-License-Identifier: MIT
// Any message file content, read as a file or as a FIFO's data, with a read failure at any
// point: at most 34 bytes a line, no line end or end-of-data byte inside a line, nothing read
// after the data ended, a FIFO read no further than the limit, and the lines, which of them
// were cut and whether they were read whole by those reading rules (CR line ends where the
// data has a CR, else LF ones and UTF-8 where it is that), worked out here over the whole
// buffer.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/code_page.h"
#include "core/text_encoding.h"
#include "files/message_files.h"
#include "fuzz_input.h"

namespace {

using vt::MessageLineCount;
using vt::MessageWidth;

constexpr uint8_t CarriageReturn = 13;
constexpr uint8_t LineFeed = 10;
constexpr uint8_t EndOfData = 26;

// The file's bytes; after failAt of them every read fails.
class BufferFile : public vt::TextFile {
 public:
  BufferFile(std::string bytes, std::size_t failAt, bool stream)
      : bytes_(std::move(bytes)), failAt_(failAt), stream_(stream) {}

  void bind(std::string_view) override {}
  void openForReading() override {}
  void create() override {}
  int readByte() override {
    FUZZ_CHECK(!ended_);  // read no further once the end was seen
    ++reads_;
    if (at_ >= failAt_ || at_ >= bytes_.size()) {
      ended_ = true;
      return -1;
    }
    const auto byte = static_cast<uint8_t>(bytes_[at_++]);
    ended_ = byte == EndOfData;
    return byte;
  }
  bool mayNeverEnd() const override { return stream_; }
  void write(std::string_view) override {}
  void close() override {}
  int takeResult() override { return 0; }
  std::size_t reads() const { return reads_; }

 private:
  std::string bytes_;
  std::size_t failAt_;
  bool stream_;
  std::size_t at_ = 0;
  std::size_t reads_ = 0;
  bool ended_ = false;
};

struct Expected {
  std::array<std::string, MessageLineCount> lines;
  std::array<bool, MessageLineCount> cut{};
  bool whole = true;
};

// Whether all of the data is UTF-8 with a character beyond ASCII.
bool isUtf8BeyondAscii(std::string_view data) {
  bool beyond = false;
  while (!data.empty()) {
    const vt::Utf8Character next = vt::decodeUtf8(data);
    if (!next.valid) return false;
    beyond = beyond || next.character >= 0x80;
    data.remove_prefix(next.length);
  }
  return beyond;
}

// The five lines of data without a CR: split at LF, 34 bytes a line, or 34 characters of
// UTF-8, its accents composed, held in code page 437.
void linesByLineFeed(const std::string& data, Expected& expected) {
  const bool utf8 = isUtf8BeyondAscii(data);
  std::size_t from = utf8 && data.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  for (std::size_t n = 0; n < expected.lines.size() && from <= data.size(); ++n) {
    const std::size_t lineEnd = std::min(data.find(static_cast<char>(LineFeed), from), data.size());
    const std::string text = std::string(data.substr(from, lineEnd - from));
    const std::string held = utf8 ? vt::composed(text) : text;
    std::string_view rest = held;
    std::string& line = expected.lines[n];
    while (!rest.empty() && line.size() < MessageWidth) {
      const vt::Utf8Character next = utf8 ? vt::decodeUtf8(rest) : vt::Utf8Character{};
      if (!utf8 || next.character < 0x80) {
        line.push_back(rest.front());
      } else {
        line.push_back(static_cast<char>(vt::unicodeToCp437(next.character).value_or('?')));
      }
      rest.remove_prefix(utf8 ? next.length : 1);
    }
    expected.cut[n] = rest.find_first_not_of(" \t") != std::string_view::npos;
    from = lineEnd + 1;
  }
}

// The five lines by the file format's rules, by index over the bytes up to the data's end.
Expected expectedLines(const std::string& bytes, std::size_t failAt, bool stream) {
  const std::size_t end =
      std::min({bytes.size(), failAt, bytes.find(static_cast<char>(EndOfData))});
  Expected expected;
  // A FIFO's byte past the limit ends the data, and it was not read whole.
  auto at = [&](std::size_t i) -> int {
    if (i >= end) return -1;
    if (stream && i >= vt::MaxMessageStreamBytes) {
      expected.whole = false;
      return -1;
    }
    return static_cast<uint8_t>(bytes[i]);
  };
  auto blank = [](int byte) { return byte == ' ' || byte == '\t'; };
  const std::size_t read = stream ? std::min(end, vt::MaxMessageStreamBytes) : end;
  if (bytes.substr(0, read).find(static_cast<char>(CarriageReturn)) == std::string::npos) {
    expected.whole = read == end;
    linesByLineFeed(bytes.substr(0, read), expected);
    return expected;
  }
  std::size_t i = 0;
  for (std::size_t n = 0; n < expected.lines.size(); ++n) {
    std::string& line = expected.lines[n];
    const bool last = n + 1 == expected.lines.size();
    while (line.size() < MessageWidth && at(i) >= 0 && at(i) != CarriageReturn)
      line.push_back(bytes[i++]);
    if (line.size() == MessageWidth) {
      // The rest of a long line; of the last one only as far as it tells whether it was cut.
      for (; at(i) >= 0 && at(i) != CarriageReturn; ++i) {
        expected.cut[n] = expected.cut[n] || !blank(at(i));
        if (last && expected.cut[n]) break;
      }
    }
    if (last || at(i) != CarriageReturn) continue;  // the line feed after the last is not read
    ++i;
    if (at(i) == LineFeed) ++i;
  }
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vt::fuzz::FuzzInput input(data, size);
  const uint8_t choice = input.byte();
  const bool fails = choice & 1;
  const bool stream = choice & 2;
  const std::size_t failAt = fails ? static_cast<std::size_t>(input.number(0, 65535)) : SIZE_MAX;
  std::string bytes;
  while (!input.empty()) bytes.push_back(static_cast<char>(input.byte()));

  BufferFile file(bytes, failAt, stream);
  const vt::MessageLines read = vt::readMessageLines(file);
  FUZZ_CHECK(file.reads() <= (stream ? vt::MaxMessageStreamBytes : bytes.size()) + 1);
  for (const std::string& line : read.lines) {
    FUZZ_CHECK(line.size() <= MessageWidth);
    FUZZ_CHECK(line.find(static_cast<char>(CarriageReturn)) == std::string::npos);
    FUZZ_CHECK(line.find(static_cast<char>(EndOfData)) == std::string::npos);
  }
  const Expected expected = expectedLines(bytes, failAt, stream);
  FUZZ_CHECK(read.lines == expected.lines);
  FUZZ_CHECK(read.cut == expected.cut);
  FUZZ_CHECK(read.whole == expected.whole);
  return 0;
}
