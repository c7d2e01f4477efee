// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "commands/context.h"
#include "support/memory_files.h"
#include "support/memory_printers.h"
#include "support/scripted_device.h"

namespace vt::test {

// A whole program on in-memory parts: a scripted terminal, no printers, files in a map.
struct TestProgram {
  explicit TestProgram(ScreenSize size = {80, 25}) : device(size), console(size, device) {}

  // Text of a row of the work window (screen row y + 5), from window column x on.
  std::string workRow(int y, int x = 1) const {
    return console.rowText(y + 5).substr(static_cast<std::size_t>(x + 4), 73 - (x - 1));
  }
  // The cell at work-window position (x, y).
  const Cell& workCell(int x, int y) const { return console.cellAt(x + 5, y + 5); }

  LabelJob job;
  ScriptedDevice device;
  Console console;
  MemoryPrinterPorts printers;
  MemoryFileLayer files;
  Context ctx{job, console, printers, files};
};

}  // namespace vt::test
