#pragma once

#include <cstdint>

namespace vt {

// A keystroke as one 16-bit value: its character code, or its scan code times 256.
using KeyCode = int16_t;

constexpr KeyCode keyOfScanCode(int scanCode) {
  return static_cast<KeyCode>(scanCode * 256);
}

namespace Key {
constexpr KeyCode CtrlE = 5;
constexpr KeyCode Backspace = 8;
constexpr KeyCode Tab = 9;
constexpr KeyCode Enter = 13;
constexpr KeyCode CtrlW = 23;
constexpr KeyCode Esc = 27;
constexpr KeyCode Space = 32;
constexpr KeyCode Home = keyOfScanCode(71);
constexpr KeyCode Left = keyOfScanCode(75);
constexpr KeyCode Right = keyOfScanCode(77);
constexpr KeyCode End = keyOfScanCode(79);
constexpr KeyCode Insert = keyOfScanCode(82);
constexpr KeyCode Delete = keyOfScanCode(83);
constexpr KeyCode CtrlLeft = keyOfScanCode(115);
constexpr KeyCode CtrlRight = keyOfScanCode(116);
}  // namespace Key

// Scan codes of the PC keyboard, for keys that carry no character.
namespace ScanCode {
constexpr uint8_t F1 = 59;
constexpr uint8_t Home = 71;
constexpr uint8_t Up = 72;
constexpr uint8_t PageUp = 73;
constexpr uint8_t Left = 75;
constexpr uint8_t Right = 77;
constexpr uint8_t End = 79;
constexpr uint8_t Down = 80;
constexpr uint8_t PageDown = 81;
constexpr uint8_t Insert = 82;
constexpr uint8_t Delete = 83;
constexpr uint8_t ShiftF1 = 84;
constexpr uint8_t CtrlF1 = 94;
constexpr uint8_t AltF1 = 104;
constexpr uint8_t CtrlLeft = 115;
constexpr uint8_t CtrlRight = 116;
constexpr uint8_t CtrlEnd = 117;
constexpr uint8_t CtrlPageDown = 118;
constexpr uint8_t CtrlHome = 119;
constexpr uint8_t Alt1 = 120;
constexpr uint8_t CtrlPageUp = 132;
constexpr uint8_t F11 = 133;
constexpr uint8_t F12 = 134;
constexpr uint8_t ShiftTab = 15;
}  // namespace ScanCode

}  // namespace vt
