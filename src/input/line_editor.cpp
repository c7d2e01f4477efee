// SPDX-License-Identifier: MIT
#include "input/line_editor.h"

#include <algorithm>
#include <optional>

#include "input/keys.h"

namespace vt {

namespace {

constexpr int TextCapacity = 255;
constexpr char Blank = ' ';
constexpr KeyCode FirstPrintable = 33;
constexpr KeyCode LastPrintable = 126;

// The state of one edit. p is the caller's cursorPos itself, so it is current after every key.
struct LineEdit {
  Console& console;
  std::string workText;
  int& p;
  int fieldColumn;
  int fieldRow;
  int limit;
  bool allowBlanks;
  bool insertMode = true;

  int length() const { return static_cast<int>(workText.size()); }
  // Position L + 1 counts as a non-blank; the word walks give the same result either way.
  bool blankAt(int position) const {
    return position >= 1 && position <= length() &&
           workText[static_cast<std::size_t>(position - 1)] == Blank;
  }
  bool nonBlankAt(int position) const { return !blankAt(position); }

  void placeCursor() { console.moveCursor(fieldColumn + p - 1, fieldRow); }
  // The text may come from a file with line feeds and other controls in it; drawn as glyphs
  // they stay in their cells, so the text keeps to its field and the cursor to its column.
  void redraw() {
    console.moveCursor(fieldColumn, fieldRow);
    console.writeGlyphs(workText);
  }
  void writeBlanks(int count) {
    if (count > 0) console.writeText(std::string(static_cast<std::size_t>(count), Blank));
  }
  void deleteAtCursor() { workText.erase(static_cast<std::size_t>(p - 1), 1); }
};

void typeCharacter(LineEdit& edit, char c) {
  int& p = edit.p;
  if (edit.length() < edit.limit && (edit.insertMode || p == edit.length() + 1)) {
    edit.workText.insert(static_cast<std::size_t>(p - 1), 1, c);
    ++p;
    edit.redraw();
  } else if (!edit.insertMode && p <= edit.limit && p <= edit.length()) {
    edit.workText[static_cast<std::size_t>(p - 1)] = c;
    edit.console.writeText(std::string_view(&c, 1));
    ++p;
  }
}

void deleteWord(LineEdit& edit) {
  const int before = edit.length();
  const int p = edit.p;
  if (!edit.blankAt(p)) {
    while (p <= edit.length() && edit.nonBlankAt(p)) edit.deleteAtCursor();
  }
  while (p <= edit.length() && edit.blankAt(p)) edit.deleteAtCursor();
  edit.redraw();
  edit.writeBlanks(before - edit.length());
}

void cutToLineEnd(LineEdit& edit) {
  const int removed = edit.length() - (edit.p - 1);
  edit.workText.resize(static_cast<std::size_t>(edit.p - 1));
  edit.writeBlanks(removed);
}

void wordRight(LineEdit& edit) {
  int& p = edit.p;
  while (p <= edit.length() && edit.nonBlankAt(p)) ++p;
  while (p <= edit.length() && edit.blankAt(p)) ++p;
}

void wordLeft(LineEdit& edit) {
  int& p = edit.p;
  if (p == 2 && edit.nonBlankAt(2) && edit.blankAt(1)) {
    p = 1;
    return;
  }
  if (edit.blankAt(p - 1) || edit.blankAt(p)) {
    do --p;
    while (p > 1 && edit.blankAt(p));
  }
  while (p > 1 && edit.nonBlankAt(p)) --p;
  if (edit.blankAt(p) && edit.nonBlankAt(p + 1)) ++p;
}

void deleteCharacter(LineEdit& edit) {
  if (edit.p > edit.length()) return;
  edit.deleteAtCursor();
  edit.redraw();
  edit.writeBlanks(1);
}

void backspace(LineEdit& edit) {
  if (edit.p == 1) return;
  --edit.p;
  deleteCharacter(edit);
}

bool isMoveKey(KeyCode key) {
  return key == Key::Home || key == Key::End || key == Key::Left || key == Key::Right ||
         key == Key::CtrlLeft || key == Key::CtrlRight;
}

// The keys that move the cursor and leave the text alone.
void moveByKey(LineEdit& edit, KeyCode key) {
  int& p = edit.p;
  const int length = edit.length();
  if (key == Key::Home)
    p = 1;
  else if (key == Key::End)
    p = length + 1;
  else if (key == Key::Left && p > 1)
    --p;
  else if (key == Key::Right && p <= length)
    ++p;
  else if (key == Key::CtrlLeft && p > 1)
    wordLeft(edit);
  else if (key == Key::CtrlRight && p <= length)
    wordRight(edit);
}

void editByKey(LineEdit& edit, KeyCode key) {
  if (key == Key::Insert)
    edit.insertMode = !edit.insertMode;
  else if (key == Key::Backspace)
    backspace(edit);
  else if (key == Key::Delete)
    deleteCharacter(edit);
  else if (key == Key::CtrlW)
    deleteWord(edit);
  else if (key == Key::CtrlE && edit.p <= edit.length())
    cutToLineEnd(edit);
  else if (key == Key::Space && edit.allowBlanks)
    typeCharacter(edit, Blank);
  else if (key >= FirstPrintable && key <= LastPrintable)
    typeCharacter(edit, static_cast<char>(key));
}

// Set-up: the field starts at the cursor, and the text and cursorPos are brought within it.
LineEdit startEdit(Console& console, const std::string& text, int maxLength, int& cursorPos,
                   bool allowBlanks) {
  const int fieldColumn = console.cursorColumn();
  const int room = console.windowWidth() - fieldColumn;
  const int limit = std::clamp(std::min(maxLength, room), 0, TextCapacity);
  LineEdit edit{console,
                text.substr(0, static_cast<std::size_t>(limit)),
                cursorPos,
                fieldColumn,
                console.cursorRow(),
                limit,
                allowBlanks};
  if (cursorPos < 1) cursorPos = 1;
  if (cursorPos > edit.length()) cursorPos = edit.length() + 1;
  edit.redraw();
  edit.placeCursor();
  return edit;
}

std::optional<EditEnd> typedKey(LineEdit& edit, KeyCode key) {
  if (key == Key::Enter) return EditEnd::Enter;
  if (key == Key::Esc) return EditEnd::Esc;
  if (isMoveKey(key))
    moveByKey(edit, key);
  else
    editByKey(edit, key);
  return std::nullopt;
}

// Of pasted text only the characters are typed; a line break in it ends the edit, or only
// what the paste gives here.
std::optional<EditEnd> pastedKey(LineEdit& edit, KeyStroke stroke, PastedLines pastedLines) {
  if (stroke.code == Key::Enter) {
    if (pastedLines == PastedLines::EndTheEdit) return EditEnd::PastedLineBreak;
    edit.console.dropPaste(stroke.paste);
  } else if (stroke.code >= Key::Space && stroke.code <= LastPrintable) {
    editByKey(edit, stroke.code);
  }
  return std::nullopt;
}

}  // namespace

EditEnd editLine(Console& console, std::string& text, int maxLength, int& cursorPos,
                 bool allowBlanks, PastedLines pastedLines) {
  LineEdit edit = startEdit(console, text, maxLength, cursorPos, allowBlanks);
  for (;;) {
    const KeyStroke stroke = getKeyStroke(console);
    if (console.inputEnded()) return EditEnd::Esc;
    const std::optional<EditEnd> end =
        stroke.paste != 0 ? pastedKey(edit, stroke, pastedLines) : typedKey(edit, stroke.code);
    edit.placeCursor();
    if (!end) continue;
    if (*end != EditEnd::Esc) text = edit.workText;
    return *end;
  }
}

}  // namespace vt
