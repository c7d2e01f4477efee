// SPDX-License-Identifier: MIT
#include "platform/terminal/key_decoder.h"

#include <optional>
#include <string_view>

#include "core/code_page.h"
#include "core/scan_codes.h"

namespace vt {

namespace {

constexpr char32_t Escape = 0x1B;
constexpr char32_t DeleteCharacter = 0x7F;

constexpr KeyEvent character(char32_t c) {
  return KeyEvent{static_cast<uint8_t>(c), 0};
}
constexpr KeyEvent scan(int code) {
  return KeyEvent{0, static_cast<uint8_t>(code)};
}

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

// xterm sends the modifiers as 1 + a bit set: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta (taken as Alt).
Modifiers decodeModifiers(int m) {
  const int bits = m > 1 ? m - 1 : 0;
  return {(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

// Scan codes of a key without and with Ctrl or Alt; the PC gives Alt precedence over Ctrl.
struct NavigationKey {
  uint8_t plain, ctrl, alt;
};
namespace Sc = ScanCode;
constexpr NavigationKey Home{Sc::Home, Sc::CtrlHome, Sc::AltHome},
    Up{Sc::Up, Sc::CtrlUp, Sc::AltUp}, PageUp{Sc::PageUp, Sc::CtrlPageUp, Sc::AltPageUp},
    Left{Sc::Left, Sc::CtrlLeft, Sc::AltLeft}, Right{Sc::Right, Sc::CtrlRight, Sc::AltRight},
    End{Sc::End, Sc::CtrlEnd, Sc::AltEnd}, Down{Sc::Down, Sc::CtrlDown, Sc::AltDown},
    PageDown{Sc::PageDown, Sc::CtrlPageDown, Sc::AltPageDown},
    Insert{Sc::Insert, Sc::CtrlInsert, Sc::AltInsert},
    Delete{Sc::Delete, Sc::CtrlDelete, Sc::AltDelete};

KeyEvent navigation(const NavigationKey& key, Modifiers m) {
  return scan(m.alt ? key.alt : m.ctrl ? key.ctrl : key.plain);
}

// F1 to F12 with Shift, Ctrl or Alt; precedence Alt, Ctrl, Shift as on the PC.
KeyEvent functionKey(int number, Modifiers m) {
  if (number <= 10) {
    const int base = m.alt ? Sc::AltF1 : m.ctrl ? Sc::CtrlF1 : m.shift ? Sc::ShiftF1 : Sc::F1;
    return scan(base + number - 1);
  }
  const int base = m.alt ? Sc::AltF11 : m.ctrl ? Sc::CtrlF11 : m.shift ? Sc::ShiftF11 : Sc::F11;
  return scan(base + number - 11);
}

// A key as an escape sequence names it: a navigation key, or function key 1 to 12.
struct NamedKey {
  const NavigationKey* navigation = nullptr;
  int function = 0;
  bool shift = false;  // the Linux console sends Shift+F3 to Shift+F10 as F13 to F20
};

KeyEvent namedKey(const NamedKey& key, Modifiers m) {
  if (key.navigation) return navigation(*key.navigation, m);
  if (key.shift) m.shift = true;
  return functionKey(key.function, m);
}

struct LetterKey {
  char final;
  NamedKey key;
};
constexpr LetterKey LetterKeys[] = {
    {'A', {&Up}},        {'B', {&Down}},      {'C', {&Right}},     {'D', {&Left}},
    {'H', {&Home}},      {'F', {&End}},       {'P', {nullptr, 1}}, {'Q', {nullptr, 2}},
    {'R', {nullptr, 3}}, {'S', {nullptr, 4}},
};

std::optional<KeyEvent> letterKey(char32_t final, Modifiers m) {
  if (final == 'Z') return scan(Sc::ShiftTab);
  for (const LetterKey& entry : LetterKeys)
    if (static_cast<char32_t>(entry.final) == final) return namedKey(entry.key, m);
  return std::nullopt;
}

struct TildeKey {
  int number;
  NamedKey key;
};
constexpr TildeKey TildeKeys[] = {
    {1, {&Home}},
    {2, {&Insert}},
    {3, {&Delete}},
    {4, {&End}},
    {5, {&PageUp}},
    {6, {&PageDown}},
    {7, {&Home}},
    {8, {&End}},
    {11, {nullptr, 1}},
    {12, {nullptr, 2}},
    {13, {nullptr, 3}},
    {14, {nullptr, 4}},
    {15, {nullptr, 5}},
    {17, {nullptr, 6}},
    {18, {nullptr, 7}},
    {19, {nullptr, 8}},
    {20, {nullptr, 9}},
    {21, {nullptr, 10}},
    {23, {nullptr, 11}},
    {24, {nullptr, 12}},
    {25, {nullptr, 3, true}},
    {26, {nullptr, 4, true}},
    {28, {nullptr, 5, true}},
    {29, {nullptr, 6, true}},
    {31, {nullptr, 7, true}},
    {32, {nullptr, 8, true}},
    {33, {nullptr, 9, true}},
    {34, {nullptr, 10, true}},
};

std::optional<KeyEvent> tildeKey(int number, Modifiers m) {
  for (const TildeKey& entry : TildeKeys)
    if (entry.number == number) return namedKey(entry.key, m);
  return std::nullopt;
}

// rxvt sends Ctrl+Left and Ctrl+Right as SS3 d and SS3 c.
std::optional<KeyEvent> rxvtCtrlArrow(char32_t final) {
  if (final == 'd') return navigation(Left, {.ctrl = true});
  if (final == 'c') return navigation(Right, {.ctrl = true});
  return std::nullopt;
}

// The keypad in application mode: SS3 j to y are * + , - . / 0 to 9, SS3 X is =.
std::optional<KeyEvent> keypadKey(char32_t final) {
  constexpr std::string_view Keypad = "*+,-./0123456789";
  if (final == 'M') return character('\r');
  if (final == 'X') return character('=');
  if (final >= 'j' && final <= 'y') return character(static_cast<char32_t>(Keypad[final - 'j']));
  return std::nullopt;
}

// Alt with a character key gives that key's scan code; shifted or not is the same key.
struct KeyRow {
  std::string_view plain, shifted;
  int firstScanCode;
};
constexpr KeyRow KeyRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", Sc::Alt1},
    {"qwertyuiop[]", "QWERTYUIOP{}", Sc::AltQ},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", Sc::AltA},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", Sc::AltBackslash},
};

std::optional<KeyEvent> altKey(char32_t c) {
  if (c >= 0x80) return std::nullopt;
  const char ascii = static_cast<char>(c);
  for (const KeyRow& row : KeyRows) {
    std::size_t at = row.plain.find(ascii);
    if (at == std::string_view::npos) at = row.shifted.find(ascii);
    if (at != std::string_view::npos) return scan(row.firstScanCode + static_cast<int>(at));
  }
  switch (c) {
    case ' ':
      return character(' ');
    case DeleteCharacter:
    case '\b':
      return scan(Sc::AltBackspace);
    case '\r':
    case '\n':
      return scan(Sc::AltEnter);
    case '\t':
      return scan(Sc::AltTab);
    default:
      return std::nullopt;
  }
}

bool isFinalByte(char32_t c) {
  return c >= 0x40 && c <= 0x7E;
}
bool isParameterByte(char32_t c) {
  return c >= 0x30 && c <= 0x3F;
}
bool isIntermediateByte(char32_t c) {
  return c >= 0x20 && c <= 0x2F;
}

}  // namespace

DecodedKeys KeyDecoder::feedByte(uint8_t byte, Millis now) {
  std::optional<char32_t> unit;
  if (byte < 0x80) {
    utf8Missing_ = 0;  // a character cut short is dropped; the byte counts on its own
    unit = byte;
  } else if (charset_.utf8) {
    unit = decodeUtf8(byte);
  } else if (const char32_t character = charset_.highBytes[byte - 0x80u]) {
    unit = character;
  }
  return unit ? feed(*unit, now) : expire(now);
}

// Overlong forms, surrogates and values past U+10FFFF are no characters.
std::optional<char32_t> KeyDecoder::decodeUtf8(uint8_t byte) {
  if (byte >= 0x80 && byte < 0xC0) {
    if (utf8Missing_ == 0) return std::nullopt;
    utf8Value_ = utf8Value_ << 6 | (byte & 0x3Fu);
    if (--utf8Missing_ > 0) return std::nullopt;
    const bool valid = utf8Value_ >= utf8Least_ && utf8Value_ <= 0x10FFFF &&
                       !(utf8Value_ >= 0xD800 && utf8Value_ <= 0xDFFF);
    return valid ? std::optional<char32_t>(utf8Value_) : std::nullopt;
  }
  struct Lead {
    uint8_t first, last;
    int following;
    char32_t least;
  };
  static constexpr Lead Leads[] = {
      {0xC2, 0xDF, 1, 0x80}, {0xE0, 0xEF, 2, 0x800}, {0xF0, 0xF4, 3, 0x10000}};
  utf8Missing_ = 0;
  for (const Lead& lead : Leads) {
    if (byte < lead.first || byte > lead.last) continue;
    utf8Missing_ = lead.following;
    utf8Least_ = lead.least;
    utf8Value_ = byte & (0x3Fu >> lead.following);
  }
  return std::nullopt;
}

// The keys a unit completes carry the paste the unit came in.
DecodedKeys KeyDecoder::feed(char32_t unit, Millis now) {
  DecodedKeys out = expire(now);
  lastInput_ = now;
  const int before = out.count;
  const uint8_t paste = paste_;
  dispatch(unit, out);
  for (int i = before; i < out.count; ++i) out.keys[static_cast<std::size_t>(i)].paste = paste;
  return out;
}

void KeyDecoder::dispatch(char32_t unit, DecodedKeys& out) {
  switch (state_) {
    case State::Ground:
      return ground(unit, out);
    case State::Escape:
      return afterEscape(unit, out);
    case State::Csi:
      return inCsi(unit, out);
    case State::CsiLinuxFunction:
      return inLinuxFunction(unit, out);
    case State::Ss3:
      return inSs3(unit, out);
  }
}

DecodedKeys KeyDecoder::expire(Millis now) {
  DecodedKeys out;
  if (!pending() || now - lastInput_ < EscapeTimeout) return out;
  // What came so far was typed, not sent by a key: Esc alone, or Alt with [ or O.
  if (state_ == State::Escape) out.push(character(Escape));
  if (state_ == State::Csi && length_ == 0) out.push(*altKey('['));
  if (state_ == State::Ss3 && length_ == 0) out.push(*altKey('O'));
  for (int i = 0; i < out.count; ++i) out.keys[static_cast<std::size_t>(i)].paste = paste_;
  state_ = State::Ground;
  return out;
}

void KeyDecoder::ground(char32_t unit, DecodedKeys& out) {
  // A pasted line ends in CR LF on some systems: one line break, not two.
  const bool lineFeedAfterReturn = pastedReturn_ && unit == '\n';
  pastedReturn_ = paste_ != 0 && unit == '\r';
  if (lineFeedAfterReturn) return;
  if (unit == Escape) {
    state_ = State::Escape;
  } else if (unit == DeleteCharacter || unit == '\b') {
    out.push(character('\b'));
  } else if (unit == '\n' || unit == '\r') {
    out.push(character('\r'));
  } else if (unit == 0) {
    out.push(scan(Sc::CtrlTwo));  // Ctrl+2 on the PC
  } else if (unit < 0x80) {
    out.push(character(unit));
  } else if (std::optional<uint8_t> code = unicodeToCp437(unit)) {
    out.push(KeyEvent{*code, 0});
  }
}

void KeyDecoder::afterEscape(char32_t unit, DecodedKeys& out) {
  if (unit == '[') return startSequence(State::Csi);
  if (unit == 'O') return startSequence(State::Ss3);
  if (unit == Escape) return out.push(character(Escape));  // the second one waits in turn
  state_ = State::Ground;
  if (std::optional<KeyEvent> key = altKey(unit)) return out.push(*key);
  out.push(character(Escape));
  ground(unit, out);
}

void KeyDecoder::startSequence(State state) {
  state_ = state;
  parameters_.fill(0);
  parameterCount_ = 0;
  length_ = 0;
  unusual_ = false;
}

// A byte that cannot continue the sequence ends it unmatched and counts on its own.
void KeyDecoder::abandonSequence(char32_t unit, DecodedKeys& out) {
  state_ = State::Ground;
  ground(unit, out);
}

void KeyDecoder::collectParameter(char32_t unit) {
  if (parameterCount_ == 0) parameterCount_ = 1;
  if (unit == ';') {
    if (parameterCount_ < MaxParameters)
      ++parameterCount_;
    else
      unusual_ = true;
  } else if (unit >= '0' && unit <= '9') {
    int& value = parameters_[static_cast<std::size_t>(parameterCount_ - 1)];
    value = value * 10 + static_cast<int>(unit - '0');
    if (value > MaxParameterValue) value = MaxParameterValue;
  } else {
    unusual_ = true;  // private markers < = > ? and sub-parameters
  }
}

int KeyDecoder::parameter(int index, int fallback) const {
  if (index >= parameterCount_) return fallback;
  const int value = parameters_[static_cast<std::size_t>(index)];
  return value == 0 ? fallback : value;
}

void KeyDecoder::inCsi(char32_t unit, DecodedKeys& out) {
  if (unit == '[' && length_ == 0) return startSequence(State::CsiLinuxFunction);
  if (!isParameterByte(unit) && !isIntermediateByte(unit) && !isFinalByte(unit))
    return abandonSequence(unit, out);
  if (++length_ > MaxSequenceLength) unusual_ = true;
  if (isParameterByte(unit)) return collectParameter(unit);
  if (isIntermediateByte(unit)) {
    unusual_ = true;
    return;
  }
  state_ = State::Ground;
  if (unusual_ || parameterCount_ > 2) return;
  if (pasteBracket(unit)) return;
  const Modifiers m = decodeModifiers(parameter(1, 1));
  std::optional<KeyEvent> key;
  if (unit == '~')
    key = tildeKey(parameter(0, 0), m);
  else if (parameter(0, 1) == 1)
    key = letterKey(unit, m);
  if (key) out.push(*key);
}

// Bracketed paste: CSI 200 ~ and CSI 201 ~ around the pasted text; each paste gets a new
// number, 1 to 255 and round again.
bool KeyDecoder::pasteBracket(char32_t final) {
  if (final != '~' || parameterCount_ != 1) return false;
  if (parameters_[0] == 200) {
    lastPaste_ = static_cast<uint8_t>(lastPaste_ % 255 + 1);
    paste_ = lastPaste_;
  } else if (parameters_[0] == 201) {
    paste_ = 0;
  } else {
    return false;
  }
  pastedReturn_ = false;
  return true;
}

void KeyDecoder::inSs3(char32_t unit, DecodedKeys& out) {
  if (!isFinalByte(unit) && !(unit >= '0' && unit <= ';')) return abandonSequence(unit, out);
  if (++length_ > MaxSequenceLength) unusual_ = true;
  if (!isFinalByte(unit)) return collectParameter(unit);
  state_ = State::Ground;
  if (unusual_ || parameterCount_ > 1) return;
  // Some terminals put the modifier in front of the final byte: SS3 5 P is Ctrl+F1.
  const Modifiers m = decodeModifiers(parameter(0, 1));
  std::optional<KeyEvent> key = letterKey(unit, m);
  if (!key && parameterCount_ == 0) key = rxvtCtrlArrow(unit);
  if (!key && parameterCount_ == 0) key = keypadKey(unit);
  if (key) out.push(*key);
}

void KeyDecoder::inLinuxFunction(char32_t unit, DecodedKeys& out) {
  if (!isFinalByte(unit)) return abandonSequence(unit, out);
  state_ = State::Ground;
  if (unit >= 'A' && unit <= 'E') out.push(functionKey(static_cast<int>(unit - 'A') + 1, {}));
}

}  // namespace vt
