// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Scan codes of the PC keyboard, for the keys that carry no character.
namespace vt::ScanCode {
constexpr uint8_t CtrlTwo = 3;
constexpr uint8_t AltBackspace = 14;
constexpr uint8_t ShiftTab = 15;
constexpr uint8_t AltQ = 16;  // the first key of the row Q to ]
constexpr uint8_t AltEnter = 28;
constexpr uint8_t AltA = 30;          // the first key of the row A to `
constexpr uint8_t AltBackslash = 43;  // the first key of the row \ to /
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
constexpr uint8_t Alt1 = 120;  // the first key of the row 1 to =
constexpr uint8_t CtrlPageUp = 132;
constexpr uint8_t F11 = 133;
constexpr uint8_t ShiftF11 = 135;
constexpr uint8_t CtrlF11 = 137;
constexpr uint8_t AltF11 = 139;
constexpr uint8_t CtrlUp = 141;
constexpr uint8_t CtrlDown = 145;
constexpr uint8_t CtrlInsert = 146;
constexpr uint8_t CtrlDelete = 147;
constexpr uint8_t AltHome = 151;
constexpr uint8_t AltUp = 152;
constexpr uint8_t AltPageUp = 153;
constexpr uint8_t AltLeft = 155;
constexpr uint8_t AltRight = 157;
constexpr uint8_t AltEnd = 159;
constexpr uint8_t AltDown = 160;
constexpr uint8_t AltPageDown = 161;
constexpr uint8_t AltInsert = 162;
constexpr uint8_t AltDelete = 163;
constexpr uint8_t AltTab = 165;
}  // namespace vt::ScanCode
