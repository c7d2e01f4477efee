// SPDX-License-Identifier: MIT
#include "input/prompts.h"

#include <string>

#include "input/keys.h"
#include "input/line_editor.h"
#include "screen/colours.h"
#include "screen/fields.h"
#include "screen/status_area.h"

namespace vt {

namespace {

constexpr int MessageFieldColumn = 21;
// One column right of the first blank inside the prompt's brackets; the window's edge then
// leaves room for 49 characters.
constexpr int PathnameFieldColumn = 24;

// Shared by both prompts. The cursor is shown only while editLine runs, but the colours stay set
// on return, so each caller puts the background back to black itself.
EditEnd editInEditingColours(Console& console, std::string& text, int maxLength, bool allowBlanks,
                             PastedLines pastedLines) {
  console.setForeground(Colour::LightGreen);
  console.setBackground(Colour::Blue);
  setCursorVisible(console, true);
  int cursor = 1;  // every prompt starts at the field's first column
  const EditEnd end = editLine(console, text, maxLength, cursor, allowBlanks, pastedLines);
  setCursorVisible(console, false);
  return end;
}

std::string pathnamePrompt() {
  return "Enter pathname: [" + std::string(FileNameWidth, ' ') + "]";
}

}  // namespace

// The line number doubles as the window row of its field. The job is const here: the edit reaches
// only text, and the redraw shows the job's old line until the caller stores the new one.
EditEnd editMessageLine(Console& console, const LabelJob& job, int number, std::string& text) {
  console.moveCursor(MessageFieldColumn, number);
  const PastedLines pastedLines =
      number < MessageLineCount ? PastedLines::EndTheEdit : PastedLines::FirstLineOnly;
  const EditEnd end =
      editInEditingColours(console, text, static_cast<int>(MessageWidth), true, pastedLines);
  console.setBackground(Colour::Black);
  refreshFields(console, job);
  return end;
}

// Editing a copy lets storeText put the result into fileName under the FileNameWidth limit. The
// way the edit ended is not needed: after Esc the copy still equals the old name, which is simply
// stored again.
void promptPathname(Console& console, std::string& fileName) {
  std::string typed = fileName;
  showStatus(console, pathnamePrompt());
  // Placed after the prompt is drawn, because editLine starts wherever the cursor stands.
  console.moveCursor(PathnameFieldColumn, StatusRow);
  editInEditingColours(console, typed, static_cast<int>(FileNameWidth), false,
                       PastedLines::FirstLineOnly);
  storeText(fileName, typed, FileNameWidth);
  console.setBackground(Colour::Black);
}

}  // namespace vt
