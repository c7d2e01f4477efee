// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "core/scan_codes.h"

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
constexpr KeyCode Home = keyOfScanCode(ScanCode::Home);
constexpr KeyCode Left = keyOfScanCode(ScanCode::Left);
constexpr KeyCode Right = keyOfScanCode(ScanCode::Right);
constexpr KeyCode End = keyOfScanCode(ScanCode::End);
constexpr KeyCode Insert = keyOfScanCode(ScanCode::Insert);
constexpr KeyCode Delete = keyOfScanCode(ScanCode::Delete);
constexpr KeyCode CtrlLeft = keyOfScanCode(ScanCode::CtrlLeft);
constexpr KeyCode CtrlRight = keyOfScanCode(ScanCode::CtrlRight);
}  // namespace Key

}  // namespace vt
