/*
 * Reads the variables VELLOTAGGER_LPT1 to VELLOTAGGER_LPT3 once, when the ports object is built,
 * and makes a printer target from each setting. Later changes to the environment or to the device
 * files don't alter the choice. The ports object owns the targets, so a pointer from target() must
 * not outlive it.
 */
#include "platform/system_printers.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/printer_targets.h"

namespace vt {

namespace {

bool deviceExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

class SystemPrinterPorts : public PrinterPorts {
 public:
  SystemPrinterPorts() {
    for (int number = 1; number <= 3; ++number) {
      const std::string variable = "VELLOTAGGER_LPT" + std::to_string(number);
      // Devices count from 0 and variables from 1: VELLOTAGGER_LPT2 goes with /dev/lp1 and is
      // reached as target(1).
      const bool defaultDevice = deviceExists("/dev/lp" + std::to_string(number - 1));
      const PrinterSetting setting =
          printerSettingFor(number, std::getenv(variable.c_str()), defaultDevice);
      targets_[static_cast<std::size_t>(number - 1)] = makePrinterTarget(setting);
    }
  }

  PrinterTarget* target(int port) override {
    // A null result also comes from a valid port whose setting is of kind None.
    if (port < 0 || port >= 3) return nullptr;
    return targets_[static_cast<std::size_t>(port)].get();
  }

 private:
  std::array<std::unique_ptr<PrinterTarget>, 3> targets_;
};

}  // namespace

std::unique_ptr<PrinterTarget> makePrinterTarget(const PrinterSetting& setting) {
  switch (setting.kind) {
    case PrinterSetting::Kind::Device:
      return makeDevicePrinter(setting.path);
    case PrinterSetting::Kind::Cups:
      return makeCupsPrinter(setting.path, setting.implicit);
    case PrinterSetting::Kind::File:
      return makeFilePrinter(setting.path);
    case PrinterSetting::Kind::None:
      break;
  }
  return nullptr;
}

std::unique_ptr<PrinterPorts> makeSystemPrinterPorts() {
  return std::make_unique<SystemPrinterPorts>();
}

}  // namespace vt
