// SPDX-License-Identifier: MIT
#include "files/message_files.h"

#include <memory>
#include <string_view>
#include <utility>

#include "core/result_codes.h"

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
  explicit MessageReader(TextFile& file) : file_(file), limited_(file.mayNeverEnd()) {}

  struct Line {
    std::string text;
    bool cut = false;
  };
  Line readLine(bool last) {
    Line line;
    while (line.text.size() < MessageWidth) {
      const int byte = next();
      if (byte < 0) return line;
      if (byte == CarriageReturn) {
        if (!last) takeLineFeed();
        return line;
      }
      line.text.push_back(static_cast<char>(byte));
    }
    line.cut = skipRestOfLine(last);
    return line;
  }
  bool whole() const { return whole_; }

 private:
  int next() {
    if (lookahead_ >= 0) return std::exchange(lookahead_, -1);
    if (ended_) return -1;
    const int byte = file_.readByte();
    if (byte < 0 || byte == EndOfData) {
      ended_ = true;
      return -1;
    }
    if (limited_ && ++taken_ > MaxMessageStreamBytes) {
      whole_ = false;
      ended_ = true;
      return -1;
    }
    return byte;
  }
  void takeLineFeed() {
    const int byte = next();
    if (byte != LineFeed) lookahead_ = byte;
  }
  // Whether the rest of the line held more than blanks. Nothing follows the last line, so
  // its rest is read only as far as that tells, and its line feed not at all.
  bool skipRestOfLine(bool last) {
    bool text = false;
    for (int byte = next(); byte >= 0; byte = next()) {
      if (byte == CarriageReturn) {
        if (!last) takeLineFeed();
        break;
      }
      text = text || (byte != ' ' && byte != '\t');
      if (text && last) break;
    }
    return text;
  }

  TextFile& file_;
  bool limited_;
  int lookahead_ = -1;
  bool ended_ = false;
  bool whole_ = true;
  std::size_t taken_ = 0;
};

}  // namespace

MessageLines readMessageLines(TextFile& file) {
  MessageReader reader(file);
  MessageLines read;
  for (std::size_t n = 0; n < read.lines.size(); ++n) {
    auto [text, cut] = reader.readLine(n + 1 == read.lines.size());
    read.lines[n] = std::move(text);
    read.cut[n] = cut;
  }
  read.whole = reader.whole();
  return read;
}

int readMessageFile(FileLayer& files, const std::string& name, MessageLines& read) {
  std::unique_ptr<TextFile> file = files.newTextFile();
  file->bind(name);
  if (const int code = file->takeResult()) return code;
  file->openForReading();
  if (const int code = file->takeResult()) return code;
  read = readMessageLines(*file);
  file->close();
  if (const int code = file->takeResult()) return code;
  return read.whole ? Result::Ok : Result::ReadFault;
}

void writeMessageLines(TextFile& file, const LabelLines& lines) {
  for (const std::string& line : lines) {
    file.write(line);
    file.write(FileLineEnd);
  }
}

}  // namespace vt
