#pragma once

#include <array>
#include <cstdint>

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

// Turns what a terminal sends (characters, escape sequences in the xterm and the Linux
// console styles) into PC keystrokes. Pure: the caller reads the input and the clock.
// Its memory is fixed whatever it is fed.
class KeyDecoder {
 public:
  // An Esc with nothing after it for this long is the Esc key itself.
  static constexpr Millis EscapeTimeout = 50;

  // One unit of input: a byte below 128 or an already decoded Unicode character.
  DecodedKeys feed(char32_t unit, Millis now);
  // Called when no input came: resolves an escape sequence left waiting too long.
  DecodedKeys expire(Millis now);
  // Whether an escape sequence waits for more input, and until when.
  bool pending() const { return state_ != State::Ground; }
  Millis deadline() const { return lastInput_ + EscapeTimeout; }

 private:
  enum class State { Ground, Escape, Csi, CsiLinuxFunction, Ss3 };
  static constexpr int MaxParameters = 4;
  static constexpr int MaxParameterValue = 9999;
  // Longer sequences are still consumed to their end but never match a key.
  static constexpr int MaxSequenceLength = 32;

  void ground(char32_t unit, DecodedKeys& out);
  void afterEscape(char32_t unit, DecodedKeys& out);
  void inCsi(char32_t unit, DecodedKeys& out);
  void inSs3(char32_t unit, DecodedKeys& out);
  void inLinuxFunction(char32_t unit, DecodedKeys& out);
  void startSequence(State state);
  void abandonSequence(char32_t unit, DecodedKeys& out);
  void collectParameter(char32_t unit);
  int parameter(int index, int fallback) const;
  int modifiers() const;

  State state_ = State::Ground;
  Millis lastInput_ = 0;
  std::array<int, MaxParameters> parameters_{};
  int parameterCount_ = 0;
  int length_ = 0;
  bool unusual_ = false;  // private marker, intermediate byte or overlong: no key
};

}  // namespace vt
