// SPDX-License-Identifier: MIT
#include "files/message_files.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/code_page.h"
#include "core/list_bytes.h"
#include "core/result_codes.h"

namespace vt {

namespace {

constexpr int CarriageReturn = 13;
constexpr int LineFeed = 10;
constexpr int EndOfData = 26;
constexpr std::string_view FileLineEnd = "\r\n";  // of a message file, as written
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// A line read by its line feeds keeps this much, enough for MessageWidth characters of
// UTF-8 while it is not yet known whether the file is.
constexpr std::size_t Utf8LineBytes = MessageWidth * 4;

bool isBlank(int byte) {
  return byte == ' ' || byte == '\t';
}

// The five lines as one line end makes them, fed a byte at a time: which line end the file
// has is known only once a carriage return comes or the data ends, so both are read at
// once and the file is read no further than the carriage return rule reads it.
class LineSplitter {
 public:
  LineSplitter(int lineEnd, std::size_t kept) : lineEnd_(lineEnd), kept_(kept) {}

  // False once the five lines have ended and nothing more is needed.
  bool take(int byte) {
    if (done()) return false;
    if (std::exchange(lineFeedMayFollow_, false) && byte == LineFeed) return true;
    if (byte == lineEnd_) {
      endLine();
    } else if (lines_[line_].size() < kept_) {
      lines_[line_].push_back(static_cast<char>(byte));
    } else if (!isBlank(byte)) {
      textBeyond_[line_] = true;
      // Nothing follows the last line, so its rest is read only as far as that tells.
      if (line_ + 1 == lines_.size()) line_ = lines_.size();
    }
    return !done();
  }
  bool done() const { return line_ == lines_.size(); }
  const LabelLines& lines() const { return lines_; }
  const std::array<bool, MessageLineCount>& textBeyond() const { return textBeyond_; }

 private:
  void endLine() {
    ++line_;
    lineFeedMayFollow_ = lineEnd_ == CarriageReturn && !done();
  }

  int lineEnd_;
  std::size_t kept_;
  LabelLines lines_;
  std::array<bool, MessageLineCount> textBeyond_{};
  std::size_t line_ = 0;
  bool lineFeedMayFollow_ = false;
};

// Whether bytes fed one at a time are UTF-8, and whether any is beyond ASCII.
class Utf8Check {
 public:
  void take(int byte) {
    if (!valid_) return;
    pending_.push_back(static_cast<char>(byte));
    const Utf8Character character = decodeUtf8(pending_);
    if (character.valid) {
      beyondAscii_ = beyondAscii_ || character.character >= 0x80;
      pending_.clear();
    } else if (pending_.size() >= lengthOf(pending_.front())) {
      valid_ = false;
    }
  }
  // Only at the end of the data: a sequence cut short is not UTF-8.
  bool valid() const { return valid_ && pending_.empty(); }
  bool beyondAscii() const { return beyondAscii_; }

 private:
  // The length of the sequence a lead byte begins, or 1 for a byte that begins none.
  static std::size_t lengthOf(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte >= 0xF0) return 4;
    if (byte >= 0xE0) return 3;
    if (byte >= 0xC0) return 2;
    return 1;
  }

  std::string pending_;
  bool valid_ = true;
  bool beyondAscii_ = false;
};

// The bytes of a message file as far as its lines go, from `readByte` (-1 at the end or on a
// failure); byte 26 ends them, and a FIFO's or a device's after MaxMessageStreamBytes.
template <typename ReadByte>
class MessageBytes {
 public:
  MessageBytes(ReadByte readByte, bool limited) : readByte_(readByte), limited_(limited) {}

  // -1 at the end of the data.
  int next() {
    const int byte = readByte_();
    if (byte < 0 || byte == EndOfData) return -1;
    if (limited_ && ++taken_ > MaxMessageStreamBytes) {
      whole_ = false;
      return -1;
    }
    return byte;
  }
  bool whole() const { return whole_; }

 private:
  ReadByte readByte_;
  bool limited_;
  bool whole_ = true;
  std::size_t taken_ = 0;
};

// Whether a line's text past the first MessageWidth bytes or characters holds more than
// blanks; `rest` is what of it was kept.
bool goesOn(std::string_view rest, bool textBeyond) {
  for (const char byte : rest)
    if (!isBlank(static_cast<unsigned char>(byte))) return true;
  return textBeyond;
}

// The lines split by line feeds, as bytes of code page 437.
void keepBytes(const LineSplitter& split, MessageLines& read) {
  for (std::size_t n = 0; n < read.lines.size(); ++n) {
    const std::string& line = split.lines()[n];
    const std::size_t kept = std::min(line.size(), MessageWidth);
    read.lines[n] = line.substr(0, kept);
    read.cut[n] = goesOn(std::string_view(line).substr(kept), split.textBeyond()[n]);
  }
}

// The lines split by line feeds, as UTF-8 held in code page 437: a character below 0x80
// stays itself, as a control byte in a code page 437 file does.
void keepUtf8(const LineSplitter& split, MessageLines& read) {
  read.utf8 = true;
  for (std::size_t n = 0; n < read.lines.size(); ++n) {
    std::string_view line = split.lines()[n];
    if (n == 0 && line.starts_with(ByteOrderMark)) line.remove_prefix(ByteOrderMark.size());
    std::string& kept = read.lines[n];
    kept.clear();
    while (!line.empty() && kept.size() < MessageWidth) {
      const Utf8Character next = decodeUtf8(line);
      line.remove_prefix(next.length);
      if (next.character < 0x80) {
        kept.push_back(static_cast<char>(next.character));
      } else if (const std::optional<uint8_t> code = unicodeToCp437(next.character)) {
        kept.push_back(static_cast<char>(*code));
      } else {
        kept.push_back('?');
        ++read.lacking;
      }
    }
    read.cut[n] = goesOn(line, split.textBeyond()[n]);
  }
}

template <typename ReadByte>
MessageLines readLines(MessageBytes<ReadByte> bytes) {
  LineSplitter byCarriageReturn(CarriageReturn, MessageWidth);
  LineSplitter byLineFeed(LineFeed, Utf8LineBytes);
  Utf8Check utf8;
  bool carriageReturn = false;
  for (int byte = bytes.next(); byte >= 0; byte = bytes.next()) {
    carriageReturn = carriageReturn || byte == CarriageReturn;
    if (!carriageReturn) {
      byLineFeed.take(byte);
      utf8.take(byte);
    }
    if (!byCarriageReturn.take(byte)) break;
  }
  MessageLines read;
  read.whole = bytes.whole();
  if (carriageReturn) {
    read.lines = byCarriageReturn.lines();
    read.cut = byCarriageReturn.textBeyond();
  } else if (utf8.valid() && utf8.beyondAscii()) {
    keepUtf8(byLineFeed, read);
  } else {
    keepBytes(byLineFeed, read);
  }
  return read;
}

}  // namespace

MessageLines readMessageLines(TextFile& file) {
  const auto readByte = [&file] { return file.readByte(); };
  return readLines(MessageBytes(readByte, file.mayNeverEnd()));
}

int readMessageStream(ListBytes& input, MessageLines& read) {
  // A block at a time, as a list is read.
  std::array<char, 512> block{};
  std::size_t at = 0;
  std::size_t size = 0;
  const auto readByte = [&]() -> int {
    if (at == size) {
      size = input.read(block.data(), block.size());
      at = 0;
      if (size == 0) return -1;
    }
    return static_cast<unsigned char>(block[at++]);
  };
  read = readLines(MessageBytes(readByte, true));
  if (const int code = input.result()) return code;
  return read.whole ? Result::Ok : Result::ReadFault;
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

std::string lackingCharactersText(std::size_t lacking) {
  return std::to_string(lacking) + (lacking == 1 ? " character" : " characters") +
         " that code page 437 lacks loaded as \"?\"";
}

void writeMessageLines(TextFile& file, const LabelLines& lines) {
  for (const std::string& line : lines) {
    file.write(line);
    file.write(FileLineEnd);
  }
}

}  // namespace vt
