#include "platform/printers/system_printers.h"

#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/printers/pages_module.h"
#include "platform/printers/printer_targets.h"
#include "platform/printers/printing_module.h"

namespace vt {

namespace {

bool deviceExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::string variable(int number, const char* suffix = "") {
  const std::string name = "VELLOTAGGER_LPT" + std::to_string(number) + suffix;
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

class SystemPrinterPorts : public PrinterPorts {
 public:
  explicit SystemPrinterPorts(StallLimit limit) {
    for (int number = 1; number <= PrinterCount; ++number) {
      const auto at = static_cast<std::size_t>(number - 1);
      const std::string name = "VELLOTAGGER_LPT" + std::to_string(number);
      const char* value = std::getenv(name.c_str());
      const bool defaultDevice = deviceExists("/dev/lp" + std::to_string(number - 1));
      targets_[at] = makePrinterTarget(printerSettingFor(number, value, defaultDevice), limit,
                                       printerVariableLabel(number, value));
      settings_[at] = {variable(number, "_STOCK"), variable(number, "_OFFSET")};
    }
  }

  PrinterTarget* target(int port) override {
    if (port < 0 || port >= PrinterCount) return nullptr;
    return targets_[static_cast<std::size_t>(port)].get();
  }

  PrinterSettings settings(int port) override {
    if (port < 0 || port >= PrinterCount) return {};
    return settings_[static_cast<std::size_t>(port)];
  }

  std::string absenceReason(int port) override {
    PrinterTarget* printer = target(port);
    return printer ? printer->absenceReason() : std::string();
  }

  PageRenderer* renderer() override {
    std::string ignored;
    PagesModule* pages = pagesModule(ignored);
    return pages ? &pages->renderer() : nullptr;
  }

  std::vector<LabelStock> templateStocks(std::vector<std::string>& warnings) override {
    std::string error;
    PrintingModule* module = printingModule(error);
    if (module) return module->templateStocks(warnings);
    warnings.push_back("gLabels' templates are not read: " + error);
    return {};
  }

 private:
  std::array<std::unique_ptr<PrinterTarget>, PrinterCount> targets_;
  std::array<PrinterSettings, PrinterCount> settings_;
};

}  // namespace

std::unique_ptr<PrinterTarget> makePdfFileTarget(std::string path, StallLimit limit) {
  return makeModulePrinter({PrinterSetting::Kind::Pdf, std::move(path)}, limit);
}

std::unique_ptr<PrinterPorts> makeSystemPrinterPorts(StallLimit limit) {
  return std::make_unique<SystemPrinterPorts>(limit);
}

}  // namespace vt
