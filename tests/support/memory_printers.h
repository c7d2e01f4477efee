#pragma once

#include <array>
#include <memory>

#include "platform/printer_port.h"

namespace vt::test {

// Printer ports whose targets a test puts in place; an empty place reaches nothing.
class MemoryPrinterPorts : public PrinterPorts {
 public:
  PrinterTarget* target(int port) override {
    if (port < 0 || port >= 3) return nullptr;
    return targets[static_cast<std::size_t>(port)];
  }
  std::array<PrinterTarget*, 3> targets{};
};

}  // namespace vt::test
