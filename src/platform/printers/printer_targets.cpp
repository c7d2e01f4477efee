// SPDX-License-Identifier: MIT
#include "platform/printers/printer_targets.h"

#include <utility>

#include "platform/printers/printer_modules.h"

namespace vt {

// Turns a printer setting into the target that does its work, with one factory for each kind of
// printer. Kind::None gives nullptr, so a caller must be ready for a port without a target. Device
// and socket targets get a callback that asks about pages only when it is called, and its captured
// shared_ptr keeps the modules alive meanwhile.
std::unique_ptr<PrinterTarget> makePrinterTarget(const PrinterSetting& setting, StallLimit limit,
                                                 std::string label,
                                                 const std::shared_ptr<PrinterModules>& modules) {
  switch (setting.kind) {
    case PrinterSetting::Kind::Device:
      return makeDevicePrinter(setting.path, limit, std::move(label),
                               [modules] { return modules->pagesProblem(); });
    case PrinterSetting::Kind::Socket:
      return makeSocketPrinter(setting.path, limit, std::move(label),
                               [modules] { return modules->pagesProblem(); });
    case PrinterSetting::Kind::File:
      return makeFilePrinter(setting.path, limit);
    case PrinterSetting::Kind::Cups:
    case PrinterSetting::Kind::Ipp:
    case PrinterSetting::Kind::Pdf:
      return makeModulePrinter(modules, setting, std::move(label));
    case PrinterSetting::Kind::None:
      break;
  }
  return nullptr;
}

}  // namespace vt
