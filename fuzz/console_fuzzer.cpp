// SPDX-License-Identifier: MIT
// Any sequence of window, cursor, colour, write and line-input operations with any bytes
// on a console of any size: the cursor stays inside the window, the window on the screen.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "screen/console.h"

namespace {

using vt::Console;
using vt::fuzz::FuzzInput;

// Drives a console with operations picked by the fuzzer's bytes and checks window and cursor after
// each one, so a broken rule shows at the operation that caused it. The same bytes supply the
// operations, their arguments and the typed keys, in the order they are consumed. Cell colours are
// checked once, at the end.
constexpr vt::KeyEvent Enter{13, 0};

void checkConsole(const Console& console) {
  FUZZ_CHECK(console.windowLeft() >= 1 && console.windowTop() >= 1);
  // Both edges are included: a window at column 10 with width 71 ends at 10 + 71 - 1 = 80.
  FUZZ_CHECK(console.windowLeft() + console.windowWidth() - 1 <= console.columns());
  FUZZ_CHECK(console.windowTop() + console.windowHeight() - 1 <= console.rows());
  // The cursor counts from the window's corner, so the window's size is its limit, not the
  // screen's.
  FUZZ_CHECK(console.cursorColumn() >= 1 && console.cursorColumn() <= console.windowWidth());
  FUZZ_CHECK(console.cursorRow() >= 1 && console.cursorRow() <= console.windowHeight());
}

// Coordinates a little beyond the screen on both sides, so refused calls are tried too.
int coordinate(FuzzInput& input, int extent) {
  return input.number(-1, extent + 2);
}

void runOperation(Console& console, FuzzInput& input) {
  const int columns = console.columns();
  const int rows = console.rows();
  switch (input.byte() % 11) {
    case 0: {
      // Drawn into variables first because C++ leaves the order of evaluating call arguments open;
      // a saved input must replay the same everywhere.
      const int x1 = coordinate(input, columns), y1 = coordinate(input, rows);
      const int x2 = coordinate(input, columns), y2 = coordinate(input, rows);
      console.setWindow(x1, y1, x2, y2);
      break;
    }
    case 1: {
      const int x = coordinate(input, columns), y = coordinate(input, rows);
      console.moveCursor(x, y);
      break;
    }
    case 2:
      console.writeText(input.text(300));
      break;
    case 3:
      console.writeGlyphs(input.text(300));
      break;
    case 4:
      console.writeLine();
      break;
    case 5:
      console.clearWindow();
      break;
    case 6:
      console.clearToLineEnd();
      break;
    case 7:
      console.setForeground(input.byte());
      break;
    case 8:
      console.setBackground(input.byte());
      break;
    case 9: {
      const int max = input.number(-2, 130);
      const std::string line = console.readLine(max);
      // A negative max must give an empty line; cast unclamped, it would become a huge size and
      // the check would always pass.
      FUZZ_CHECK(line.size() <= static_cast<std::size_t>(max < 0 ? 0 : max));
      FUZZ_CHECK(line.size() <= Console::ReadLineCapacity);
      break;
    }
    default:
      console.readChar();
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const vt::ScreenSize screen{input.number(0, 140), input.number(0, 60)};
  // Once the bytes run out the device keeps pressing Enter, so a pending readLine can end.
  vt::fuzz::FuzzDevice device(screen, input, Enter);
  Console console(screen, device);
  for (int operations = 0; !input.empty() && operations < 200; ++operations) {
    runOperation(console, input);
    checkConsole(console);
  }
  // Uses the console's own size, which may differ from the one requested, as 0 is among the sizes
  // tried.
  for (int y = 1; y <= console.rows(); ++y)
    for (int x = 1; x <= console.columns(); ++x) {
      FUZZ_CHECK(console.cellAt(x, y).foreground < 16);
      FUZZ_CHECK(console.cellAt(x, y).background < 8);
    }
  return 0;
}
