#include "platform/printers/system_printers.h"

#include <sys/stat.h>

#include <string>

#include "platform/printers/printer_targets.h"

namespace vt {

namespace {

bool deviceExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

SystemPrinterPorts::SystemPrinterPorts(const Environment& environment)
    : modules_(std::make_shared<PrinterModules>(ModuleSettings{environment})) {
  for (std::size_t at = 0; at < Count; ++at) {
    const int number = static_cast<int>(at) + 1;
    const PrinterVariables& variables = environment.printers[at];
    const char* value = variables.target ? variables.target->c_str() : nullptr;
    const bool defaultDevice = deviceExists("/dev/lp" + std::to_string(number - 1));
    targets_[at] = makePrinterTarget(printerSettingFor(number, value, defaultDevice),
                                     printerVariableLabel(number, value), modules_);
    settings_[at] = {variables.stock, variables.offset};
  }
}

PrinterTarget* SystemPrinterPorts::target(int port) {
  if (port < 0 || port >= static_cast<int>(Count)) return nullptr;
  return targets_[static_cast<std::size_t>(port)].get();
}

PrinterSettings SystemPrinterPorts::settings(int port) {
  if (port < 0 || port >= static_cast<int>(Count)) return {};
  return settings_[static_cast<std::size_t>(port)];
}

std::string SystemPrinterPorts::absenceReason(int port) {
  PrinterTarget* printer = target(port);
  return printer ? printer->absenceReason() : std::string();
}

PageRenderer* SystemPrinterPorts::renderer() {
  std::string ignored;
  PagesModule* pages = modules_->pages(ignored);
  return pages ? &pages->renderer() : nullptr;
}

std::vector<LabelStock> SystemPrinterPorts::templateStocks(std::vector<std::string>& warnings) {
  std::string error;
  PrintingModule* module = modules_->printing(error);
  if (module) return module->templateStocks(warnings);
  warnings.push_back("gLabels' templates are not read: " + error);
  return {};
}

std::unique_ptr<PrinterTarget> SystemPrinterPorts::pdfFile(std::string path) const {
  return makeModulePrinter(modules_, {PrinterSetting::Kind::Pdf, std::move(path)});
}

}  // namespace vt
