// SPDX-License-Identifier: MIT
#include "commands/edit_commands.h"

#include "screen/fields.h"

namespace vt {

// A line the paste moves on to is shown empty while it is edited, so its old text does not
// show through behind the pasted one; Esc brings that text back.
void editLineCommand(Context& ctx, int number, LineEditor editor) {
  LabelJob& job = ctx.job;
  for (bool pastedOn = false;; pastedOn = true, ++number) {
    std::string& line = job.line(number);
    const std::string kept = line;
    if (pastedOn) {
      line.clear();
      refreshFields(ctx.console, job);
    }
    std::string edited = line;
    const EditEnd end = editor(ctx.console, job, number, edited);
    storeText(line, end == EditEnd::Esc ? kept : edited, MessageWidth);
    refreshFields(ctx.console, job);
    if (end != EditEnd::PastedLineBreak || number == MessageLineCount) return;
  }
}

}  // namespace vt
