#include "files/message_files.h"

#include <memory>
#include <string_view>
#include <utility>

namespace vt {

namespace {

constexpr int CarriageReturn = 13;
constexpr int LineFeed = 10;
constexpr int EndOfData = 26;
constexpr std::string_view FileLineEnd = "\r\n";  // of a message file, as written

// The bytes of a message file with one byte of lookahead for the line feed after a
// carriage return. Once the data has ended, every further byte is -1.
class MessageReader {
 public:
  explicit MessageReader(TextFile& file) : file_(file) {}

  std::string readLine(bool skipRest) {
    std::string line;
    while (line.size() < MessageWidth) {
      const int byte = next();
      if (byte < 0) return line;
      if (byte == CarriageReturn) {
        takeLineFeed();
        return line;
      }
      line.push_back(static_cast<char>(byte));
    }
    if (skipRest) skipRestOfLine();
    return line;
  }

 private:
  int next() {
    if (lookahead_ >= 0) return std::exchange(lookahead_, -1);
    if (ended_) return -1;
    const int byte = taken_++ < MaxMessageFileBytes ? file_.readByte() : -1;
    if (byte < 0 || byte == EndOfData) {
      ended_ = true;
      return -1;
    }
    return byte;
  }
  void takeLineFeed() {
    const int byte = next();
    if (byte != LineFeed) lookahead_ = byte;
  }
  void skipRestOfLine() {
    for (int byte = next(); byte >= 0; byte = next())
      if (byte == CarriageReturn) return takeLineFeed();
  }

  TextFile& file_;
  int lookahead_ = -1;
  bool ended_ = false;
  std::size_t taken_ = 0;
};

}  // namespace

LabelLines readMessageLines(TextFile& file) {
  MessageReader reader(file);
  LabelLines lines;
  // Nothing follows the fifth line, so the rest of it is not worth reading.
  for (std::size_t n = 0; n < lines.size(); ++n) lines[n] = reader.readLine(n + 1 < lines.size());
  return lines;
}

int readMessageFile(FileLayer& files, const std::string& name, LabelLines& lines) {
  std::unique_ptr<TextFile> file = files.newTextFile();
  file->bind(name);
  if (const int code = file->takeResult()) return code;
  file->openForReading();
  if (const int code = file->takeResult()) return code;
  lines = readMessageLines(*file);
  file->close();
  return file->takeResult();
}

void writeMessageLines(TextFile& file, const LabelLines& lines) {
  for (const std::string& line : lines) {
    file.write(line);
    file.write(FileLineEnd);
  }
}

}  // namespace vt
