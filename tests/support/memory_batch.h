// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch.h"
#include "support/memory_files.h"
#include "support/memory_printers.h"
#include "support/string_list_bytes.h"

namespace vt::test {

// A run from a script on in-memory parts: files in a map, a ready printer on LPT1, standard
// input and output in strings, and a clock that moves on by tick at every reading.
struct MemoryBatch {
  MemoryBatch() { printers.targets[0] = &printer; }
  int run(const std::vector<std::string>& arguments) {
    return runBatch(parseCommandLine(arguments), parts);
  }

  MemoryFileLayer files;
  MemoryPrinter printer;
  MemoryPrinterPorts printers;
  std::ostringstream out;
  std::ostringstream errors;
  std::string in;  // standard input
  int64_t now = 0;
  int64_t tick = 0;
  BatchParts parts{printers, files,
                   out,      errors,
                   false,    [this] { return now += tick; },
                   {},       [this] { return std::make_unique<StringListBytes>(in); }};
};

}  // namespace vt::test
