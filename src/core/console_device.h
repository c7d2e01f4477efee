// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vt {

class Console;

// One keystroke as the PC keyboard reports it: a character code, or 0 and a scan code.
struct KeyEvent {
  uint8_t character = 0;
  uint8_t scanCode = 0;
  // 0 for a key typed; otherwise the number of the paste it came in (1 to 255, counted
  // round), so that a reader can tell pasted text from keystrokes and one paste from the next.
  uint8_t paste = 0;
  // No key but the end of them: the input has ended (the terminal went away) or a signal asks
  // the program to end, which it does, with exitCode, once it is back in main.
  bool ended = false;
  int exitCode = 0;

  static KeyEvent endOfInput(int exitCode) { return {0, 0, 0, true, exitCode}; }
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

struct ScreenSize {
  int columns = 0;
  int rows = 0;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// What the Console needs from a real display and keyboard. The platform realises it on a
// terminal; the tests use a scripted one.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // The size the display reports now.
  virtual ScreenSize screenSize() = 0;
  // From here on the display shows the console's grid.
  virtual void enterFullScreen() = 0;
  // Text written before the full screen is entered goes to the terminal as it stands.
  virtual void passThrough(std::string_view bytes) = 0;
  // Brings the display up to date with the grid now, without waiting for anything.
  virtual void show(const Console& console) = 0;
  // The next keystroke, or the end of the keys (KeyEvent::ended). A key typed already comes
  // at once and the display may lag behind; before waiting for one, the display shows the
  // grid as it is now.
  virtual KeyEvent waitKey(const Console& console) = 0;
  // A keystroke typed already, without waiting; nothing when none has been.
  virtual std::optional<KeyEvent> typedKey() = 0;
  virtual void bell() = 0;
  // Off: the break key combination arrives as character 3 instead of ending the program.
  virtual void setBreakCheck(bool on) = 0;
};

}  // namespace vt
