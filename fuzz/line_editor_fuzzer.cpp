// SPDX-License-Identifier: MIT
// Any keys on any starting text, cursor position, length limit and field position. While a
// key is awaited: 1 <= p <= limit + 1 and the console cursor stands at the field column
// plus p - 1. After Enter: 0 <= L <= limit, p <= L + 1, the screen row shows the text and
// nothing outside the field changed. After Esc the caller's text is untouched.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "input/line_editor.h"

namespace {

using vt::Cell;
using vt::Console;
using vt::KeyEvent;
using vt::fuzz::FuzzInput;

constexpr Cell Background{' ', 6, 3};
constexpr uint8_t TextForeground = 10;
constexpr uint8_t TextBackground = 1;
constexpr int TextCapacity = 255;

struct Field {
  int column = 1;  // window-relative, as the editor sees it
  int row = 1;
  int limit = 0;
  int screenX(int position) const { return column + position - 1; }
};

class EditorDevice : public vt::ConsoleDevice {
 public:
  EditorDevice(vt::ScreenSize size, FuzzInput& input) : size_(size), input_(input) {}

  void watch(const Field* field, const int* position) {
    field_ = field;
    position_ = position;
  }
  KeyEvent lastKey() const { return last_; }

  vt::ScreenSize screenSize() override { return size_; }
  void enterFullScreen() override {}
  void passThrough(std::string_view) override {}
  void show(const vt::Console&) override {}
  std::optional<KeyEvent> typedKey() override { return std::nullopt; }
  void bell() override {}
  void setBreakCheck(bool) override {}
  KeyEvent waitKey(const Console& console) override {
    if (field_) checkWhileWaiting(console);
    if (input_.empty()) return last_ = KeyEvent{13, 0};
    const uint8_t character = input_.byte();
    return last_ = character == 0 ? KeyEvent{0, input_.byte()} : KeyEvent{character, 0};
  }

 private:
  void checkWhileWaiting(const Console& console) const {
    const int p = *position_;
    FUZZ_CHECK(p >= 1 && p <= field_->limit + 1);
    FUZZ_CHECK(console.cursorRow() == field_->row);
    FUZZ_CHECK(console.cursorColumn() == field_->screenX(p));
  }

  vt::ScreenSize size_;
  FuzzInput& input_;
  const Field* field_ = nullptr;
  const int* position_ = nullptr;
  KeyEvent last_{};
};

// Every cell outside the field's columns keeps the background; the field's cells hold the
// text (when known), then blanks in the text's colours or the untouched background.
void checkScreen(const Console& console, const Field& field, const std::string* text) {
  const int rowY = console.windowTop() + field.row - 1;
  const int firstX = console.windowLeft() + field.column - 1;
  for (int y = 1; y <= console.rows(); ++y)
    for (int x = 1; x <= console.columns(); ++x) {
      const Cell& cell = console.cellAt(x, y);
      const int index = x - firstX;  // 0-based position in the field
      if (y != rowY || index < 0 || index >= field.limit) {
        FUZZ_CHECK(cell == Background);
      } else if (text && index < static_cast<int>(text->size())) {
        FUZZ_CHECK(cell == (Cell{static_cast<uint8_t>((*text)[static_cast<std::size_t>(index)]),
                                 TextForeground, TextBackground}));
      } else if (text) {
        FUZZ_CHECK(cell == Background || cell == (Cell{' ', TextForeground, TextBackground}));
      }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const vt::ScreenSize screen{input.number(1, 100), input.number(1, 30)};
  EditorDevice device(screen, input);
  Console console(screen, device);
  console.setForeground(Background.foreground);
  console.setBackground(Background.background);
  console.clearWindow();
  const int x1 = input.number(1, screen.columns), y1 = input.number(1, screen.rows);
  console.setWindow(x1, y1, input.number(x1, screen.columns), input.number(y1, screen.rows));
  console.moveCursor(input.number(1, console.windowWidth()),
                     input.number(1, console.windowHeight()));
  console.setForeground(TextForeground);
  console.setBackground(TextBackground);

  const std::string original = input.text(300);
  const int maxLength = input.number(-2, 300);
  int cursorPos = input.number(0, 65535) - 32768;
  const bool allowBlanks = input.byte() & 1;

  Field field{console.cursorColumn(), console.cursorRow(), 0};
  field.limit =
      std::clamp(std::min(maxLength, console.windowWidth() - field.column), 0, TextCapacity);
  device.watch(&field, &cursorPos);
  std::string text = original;
  vt::editLine(console, text, maxLength, cursorPos, allowBlanks);

  const int length = static_cast<int>(text.size());
  if (device.lastKey().character == 27) {
    FUZZ_CHECK(text == original);
    checkScreen(console, field, nullptr);
  } else {
    FUZZ_CHECK(length <= field.limit);
    FUZZ_CHECK(cursorPos >= 1 && cursorPos <= length + 1);
    checkScreen(console, field, &text);
  }
  return 0;
}
