// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/console_device.h"

namespace vt {

// Milliseconds on any steady clock; only differences matter.
using Millis = int64_t;

// The keys one input unit completes: at most three (an expired Esc, then Esc and a control
// character that could not follow it).
struct DecodedKeys {
  std::array<KeyEvent, 3> keys{};
  int count = 0;
  void push(KeyEvent key) {
    if (count < static_cast<int>(keys.size())) keys[static_cast<std::size_t>(count++)] = key;
  }
};

// How the bytes at and above 128 that a terminal sends stand for characters: UTF-8, or one
// character a byte (0: a byte the character set has no character for).
struct InputCharset {
  bool utf8 = true;
  std::array<char32_t, 128> highBytes{};
};

// Turns what a terminal sends (characters, escape sequences in the xterm and the Linux
// console styles, bracketed pastes) into PC keystrokes. Pure: the caller reads the input and
// the clock. Its memory is fixed whatever it is fed.
class KeyDecoder {
 public:
  // An Esc with nothing after it for this long is the Esc key itself.
  static constexpr Millis EscapeTimeout = 50;

  explicit KeyDecoder(InputCharset charset = {}) : charset_(charset) {}

  // One byte as the terminal sent it. A byte that is no character in the charset (invalid
  // UTF-8, a byte the locale cannot decode) is dropped as if it had not come.
  DecodedKeys feedByte(uint8_t byte, Millis now);
  // One unit of input: a byte below 128 or an already decoded Unicode character.
  DecodedKeys feed(char32_t unit, Millis now);
  // Called when no input came: resolves an escape sequence left waiting too long.
  DecodedKeys expire(Millis now);
  // Whether an escape sequence waits for more input, and until when.
  bool pending() const { return state_ != State::Ground; }
  Millis deadline() const { return lastInput_ + EscapeTimeout; }
  // Whether the keys decoded now belong to a paste.
  bool inPaste() const { return paste_ != 0; }

 private:
  enum class State { Ground, Escape, Csi, CsiLinuxFunction, Ss3 };
  static constexpr int MaxParameters = 4;
  static constexpr int MaxParameterValue = 9999;
  // Longer sequences are still consumed to their end but never match a key.
  static constexpr int MaxSequenceLength = 32;

  std::optional<char32_t> decodeUtf8(uint8_t byte);
  void dispatch(char32_t unit, DecodedKeys& out);
  void ground(char32_t unit, DecodedKeys& out);
  void afterEscape(char32_t unit, DecodedKeys& out);
  void inCsi(char32_t unit, DecodedKeys& out);
  void inSs3(char32_t unit, DecodedKeys& out);
  void inLinuxFunction(char32_t unit, DecodedKeys& out);
  void startSequence(State state);
  void abandonSequence(char32_t unit, DecodedKeys& out);
  void collectParameter(char32_t unit);
  int parameter(int index, int fallback) const;
  bool pasteBracket(char32_t final);

  InputCharset charset_;
  State state_ = State::Ground;
  Millis lastInput_ = 0;
  std::array<int, MaxParameters> parameters_{};
  int parameterCount_ = 0;
  int length_ = 0;
  bool unusual_ = false;  // private marker, intermediate byte or overlong: no key
  // A UTF-8 character under way: its bits so far, the bytes still to come, its least value.
  char32_t utf8Value_ = 0;
  int utf8Missing_ = 0;
  char32_t utf8Least_ = 0;
  uint8_t paste_ = 0;          // the paste under way, 0 outside one
  uint8_t lastPaste_ = 0;      // the number the last paste had
  bool pastedReturn_ = false;  // the last unit of the paste was a carriage return
};

}  // namespace vt
