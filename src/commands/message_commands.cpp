// SPDX-License-Identifier: MIT
#include "commands/message_commands.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "commands/io_errors.h"
#include "files/message_files.h"
#include "input/prompts.h"
#include "screen/colours.h"
#include "screen/console.h"
#include "screen/fields.h"
#include "screen/status_area.h"

namespace vt {

namespace {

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

// What reading a UTF-8 file could not keep as itself; the load went through all the same.
void showLacking(Console& console, std::size_t lacking) {
  if (lacking == 0) return;
  console.setForeground(Colour::Yellow);
  showStatusDetail(console, lackingCharactersText(lacking));
}

Outcome refuse(Console& console, std::string message) {
  showStatus(console, message);
  return Outcome::refused(std::move(message));
}

}  // namespace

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

  MessageLines read{job.lines};
  const int code = readMessageFile(ctx.files, job.fileName, read) & 0xFF;
  job.lines = read.lines;
  if (code == 0) {
    Outcome done = finishOperation(ctx);
    showLacking(ctx.console, read.lacking);
    return done;
  }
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
  writeMessageLines(*file, job.lines);
  file->close();
  if (const int code = checkFileResult(ctx.console, *file)) return Outcome::failed(code);
  return finishOperation(ctx);
}

}  // namespace vt
