#include "platform/printers/printer_targets.h"

#include <utility>

namespace vt {

std::unique_ptr<PrinterTarget> makePrinterTarget(const PrinterSetting& setting, StallLimit limit,
                                                 std::string label) {
  switch (setting.kind) {
    case PrinterSetting::Kind::Device:
      return makeDevicePrinter(setting.path, limit, std::move(label));
    case PrinterSetting::Kind::File:
      return makeFilePrinter(setting.path, limit);
    case PrinterSetting::Kind::Cups:
    case PrinterSetting::Kind::Ipp:
    case PrinterSetting::Kind::Pdf:
      return makeModulePrinter(setting, limit, std::move(label));
    case PrinterSetting::Kind::None:
      break;
  }
  return nullptr;
}

}  // namespace vt
