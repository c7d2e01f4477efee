#include "files/message_files.h"

#include <string_view>
#include <utility>

#include "files/io_errors.h"
#include "input/prompts.h"
#include "screen/colours.h"
#include "screen/fields.h"
#include "screen/status_area.h"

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

// Shown at once: the file steps after it may wait (a FIFO, a slow disk).
void showProgress(Console& console, std::string_view action, const std::string& name, int colour) {
  console.setForeground(colour);
  showStatusDetail(console, std::string(action) + name);
  console.flush();
}

Outcome finishOperation(Context& ctx) {
  clearStatus(ctx.console);
  refreshFields(ctx.console, ctx.job);
  return {};
}

Outcome refuse(Console& console, std::string message) {
  showStatus(console, message);
  return Outcome::refused(std::move(message));
}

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

Outcome loadMessages(Context& ctx, NamePrompt prompt) {
  LabelJob& job = ctx.job;
  const bool prompted = prompt == NamePrompt::Ask;
  if (prompted) promptPathname(ctx.console, job.fileName);
  // The keys ended at the prompt: the program ends without touching the file.
  if (ctx.console.inputEnded()) return {};
  if (job.fileName.empty()) return refuse(ctx.console, "Can't load without a file name!");
  // Green continues the prompt's typing colour; cyan is what the field display left.
  showProgress(ctx.console, "Loading ", job.fileName,
               prompted ? Colour::LightGreen : Colour::LightCyan);

  const int code = readMessageFile(ctx.files, job.fileName, job.lines) & 0xFF;
  if (code == 0) return finishOperation(ctx);
  // A load that fails after the file was opened has replaced the lines; the fields show what
  // "P" would print, and the report then takes the status rows.
  refreshFields(ctx.console, job);
  return reportResult(ctx.console, code);
}

Outcome saveMessages(Context& ctx) {
  LabelJob& job = ctx.job;
  promptPathname(ctx.console, job.fileName);
  if (ctx.console.inputEnded()) return {};
  if (job.fileName.empty()) return refuse(ctx.console, "Can't save without a filename!");
  showProgress(ctx.console, "Saving ", job.fileName, Colour::LightGreen);

  std::unique_ptr<TextFile> file = ctx.files.newTextFile();
  file->bind(job.fileName);
  if (const int code = checkFileResult(ctx.console, *file)) return Outcome::failed(code);
  file->create();
  if (const int code = checkFileResult(ctx.console, *file)) return Outcome::failed(code);
  for (const std::string& line : job.lines) {
    file->write(line);
    file->write(FileLineEnd);
  }
  file->close();
  if (const int code = checkFileResult(ctx.console, *file)) return Outcome::failed(code);
  return finishOperation(ctx);
}

}  // namespace vt
