// Any message file content, with a read failure at any point: at most 34 bytes a line, no
// line end or end-of-data byte inside a line, nothing read after the data ended, and the
// lines those reading rules give, worked out here over the whole buffer.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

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
  BufferFile(std::string bytes, std::size_t failAt) : bytes_(std::move(bytes)), failAt_(failAt) {}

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
  void write(std::string_view) override {}
  void close() override {}
  int takeResult() override { return 0; }
  std::size_t reads() const { return reads_; }

 private:
  std::string bytes_;
  std::size_t failAt_;
  std::size_t at_ = 0;
  std::size_t reads_ = 0;
  bool ended_ = false;
};

// The five lines by the file format's rules, by index over the bytes up to the data's end.
std::array<std::string, MessageLineCount> expectedLines(const std::string& bytes,
                                                        std::size_t failAt) {
  std::size_t end = std::min({bytes.size(), failAt, vt::MaxMessageFileBytes});
  end = std::min(end, bytes.find(static_cast<char>(EndOfData)));
  auto at = [&](std::size_t i) { return i < end ? static_cast<uint8_t>(bytes[i]) : -1; };
  std::array<std::string, MessageLineCount> lines;
  std::size_t i = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string& line = lines[n];
    while (i < end && line.size() < MessageWidth && at(i) != CarriageReturn)
      line.push_back(bytes[i++]);
    const bool last = n + 1 == lines.size();
    if (at(i) != CarriageReturn && (line.size() < MessageWidth || last)) continue;
    while (i < end && at(i) != CarriageReturn) ++i;  // the rest of a long line
    if (i < end) ++i;
    if (at(i) == LineFeed) ++i;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vt::fuzz::FuzzInput input(data, size);
  const bool fails = input.byte() & 1;
  const std::size_t failAt = fails ? static_cast<std::size_t>(input.number(0, 65535)) : SIZE_MAX;
  std::string bytes;
  while (!input.empty()) bytes.push_back(static_cast<char>(input.byte()));

  BufferFile file(bytes, failAt);
  const std::array<std::string, MessageLineCount> lines = vt::readMessageLines(file);
  FUZZ_CHECK(file.reads() <= vt::MaxMessageFileBytes);
  for (const std::string& line : lines) {
    FUZZ_CHECK(line.size() <= MessageWidth);
    FUZZ_CHECK(line.find(static_cast<char>(CarriageReturn)) == std::string::npos);
    FUZZ_CHECK(line.find(static_cast<char>(EndOfData)) == std::string::npos);
  }
  FUZZ_CHECK(lines == expectedLines(bytes, failAt));
  return 0;
}
