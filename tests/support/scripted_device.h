// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/console.h"

namespace vt::test {

// Thrown by the scripted keyboard when a test's keys run out, so a command that waits for
// more input ends the test instead of hanging it.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the scripted keys ran out") {}
};

inline KeyEvent ch(uint8_t character) {
  return KeyEvent{character, 0};
}
inline KeyEvent scan(uint8_t scanCode) {
  return KeyEvent{0, scanCode};
}
// The keys of text pasted in one piece; a line feed is the line break a paste brings.
inline std::vector<KeyEvent> pasted(std::string_view text, uint8_t paste = 1) {
  std::vector<KeyEvent> keys;
  for (char c : text) keys.push_back(KeyEvent{static_cast<uint8_t>(c == '\n' ? 13 : c), 0, paste});
  return keys;
}

// A display of fixed size and a keyboard that replays a script of keystrokes.
class ScriptedDevice : public ConsoleDevice {
 public:
  explicit ScriptedDevice(ScreenSize size = {80, 25}) : size_(size) {}

  void type(std::string_view text) {
    for (char c : text) keys_.push_back(ch(static_cast<uint8_t>(c)));
  }
  void press(KeyEvent key) { keys_.push_back(key); }
  void press(std::initializer_list<KeyEvent> keys) { keys_.insert(keys_.end(), keys); }
  void press(const std::vector<KeyEvent>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
  }
  bool keysLeft() const { return !keys_.empty(); }

  ScreenSize screenSize() override { return size_; }
  void setScreenSize(ScreenSize size) { size_ = size; }
  void enterFullScreen() override { fullScreen = true; }
  void passThrough(std::string_view bytes) override { passedThrough.append(bytes); }
  // Each time the display is brought up to date, the screen's rows as it then stands.
  void show(const Console& console) override {
    std::vector<std::string> rows;
    for (int y = 1; y <= console.rows(); ++y) rows.push_back(console.rowText(y));
    shown.push_back(std::move(rows));
  }
  KeyEvent waitKey(const Console& console) override {
    ++waits;
    cursorVisibleAtWait.push_back(console.cursorVisible());
    if (keys_.empty()) throw KeysExhausted();
    KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
  }
  // Every scripted key counts as typed already.
  std::optional<KeyEvent> typedKey() override {
    if (keys_.empty()) return std::nullopt;
    KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void bell() override { ++bells; }
  void setBreakCheck(bool on) override { breakCheck = on; }

  int bells = 0;
  int waits = 0;
  bool breakCheck = true;
  bool fullScreen = false;
  std::string passedThrough;
  std::vector<bool> cursorVisibleAtWait;
  std::vector<std::vector<std::string>> shown;

 private:
  ScreenSize size_;
  std::deque<KeyEvent> keys_;
};

}  // namespace vt::test
