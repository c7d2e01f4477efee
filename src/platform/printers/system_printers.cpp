// SPDX-License-Identifier: MIT
#include "platform/printers/system_printers.h"

#include <sys/stat.h>

#include <string>

#include "platform/posix/folder_listing.h"
#include "platform/printers/printer_targets.h"

namespace vt {

namespace {

// Sets up the printer ports from the environment in the constructor and afterwards answers by port
// index. For each port, the variable's value and the presence of its default device decide a
// setting, and the setting decides the target. Targets that need the printing or pages module
// share one PrinterModules with the calls for templates, CUPS destinations, page files and
// previews. When a module cannot be loaded, those calls give an empty result, nullptr or, for a
// page file, a PDF target that can report the reason.
bool deviceExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Folders listed here, XML files parsed by the printing module.
class ModuleXmlFiles : public XmlFiles {
 public:
  // Keeps only a reference, so it must not outlive the module; templateStocks uses it just while
  // reading.
  explicit ModuleXmlFiles(PrintingModule& module) : module_(module) {}
  std::vector<std::string> regularFiles(const std::string& folder, std::string& problem) override {
    return regularFilesIn(folder, problem);
  }
  XmlFile read(const std::string& path) override { return module_.readXml(path); }

 private:
  PrintingModule& module_;
};

}  // namespace

SystemPrinterPorts::SystemPrinterPorts(const Environment& environment, StallLimit limit,
                                       TemplateReader readTemplates)
    : modules_(std::make_shared<PrinterModules>(ModuleSettings{environment, limit})),
      readTemplates_(std::move(readTemplates)) {
  // Ports count from 0 and printer numbers from 1: port 0 is VELLOTAGGER_LPT1 with the default
  // device /dev/lp0.
  for (std::size_t at = 0; at < Count; ++at) {
    const int number = static_cast<int>(at) + 1;
    const PrinterVariables& variables = environment.printers[at];
    // nullptr stands for an unset variable, which printerSettingFor treats differently from an
    // empty one.
    const char* value = variables.target ? variables.target->c_str() : nullptr;
    const bool defaultDevice = deviceExists("/dev/lp" + std::to_string(number - 1));
    setting_[at] = printerSettingFor(number, value, defaultDevice);
    // A label given with the variables wins over one built from the number and value. The target
    // stays null for a setting of Kind::None.
    targets_[at] = makePrinterTarget(
        setting_[at], limit, variables.targetLabel.value_or(printerVariableLabel(number, value)),
        modules_);
    settings_[at] = {variables.stock,    variables.offset, variables.paperCheck != "off",
                     variables.codePage, variables.font,   variables.align,
                     variables.valign};
  }
}

PrinterTarget* SystemPrinterPorts::target(int port) {
  // Checked before the cast, which would turn a negative port into a huge index. A port in range
  // can still give nullptr when it has no printer.
  if (port < 0 || port >= static_cast<int>(Count)) return nullptr;
  return targets_[static_cast<std::size_t>(port)].get();
}

PrinterSetting SystemPrinterPorts::reached(int port) const {
  if (port < 0 || port >= static_cast<int>(Count)) return {};
  return setting_[static_cast<std::size_t>(port)];
}

PrinterSettings SystemPrinterPorts::settings(int port) {
  if (port < 0 || port >= static_cast<int>(Count)) return {};
  return settings_[static_cast<std::size_t>(port)];
}

PageRenderer* SystemPrinterPorts::renderer() {
  std::string ignored;
  PagesModule* pages = modules_->pages(ignored);
  return pages ? &pages->renderer() : nullptr;
}

std::vector<LabelStock> SystemPrinterPorts::templateStocks(std::vector<std::string>& warnings) {
  if (!readTemplates_) return {};
  // Templates are kept after the first reading. A module that fails to load leaves templates_
  // empty, so the next call asks again and warns again.
  if (!templates_) {
    std::string error;
    PrintingModule* module = modules_->printing(error);
    if (!module) {
      warnings.push_back("gLabels' templates are not read: " + error);
      return {};
    }
    ModuleXmlFiles files(*module);
    Templates read;
    read.stocks = readTemplates_(files, read.warnings);
    // Stored only once reading has finished, so an exception on the way leaves nothing half read
    // behind.
    templates_ = std::move(read);
  }
  // The kept warnings are added on each call, so a later caller gets them as the first one did.
  warnings.insert(warnings.end(), templates_->warnings.begin(), templates_->warnings.end());
  return templates_->stocks;
}

std::vector<CupsDestination> SystemPrinterPorts::cupsDestinations(std::chrono::milliseconds time,
                                                                  std::string& error) const {
  PrintingModule* module = modules_->printing(error);
  // An empty list can also mean that CUPS knows no destination; the error tells the two apart.
  return module ? module->cupsDestinations(time) : std::vector<CupsDestination>{};
}

std::unique_ptr<PrinterTarget> SystemPrinterPorts::pdfFile(std::string path) const {
  return makeModulePrinter(modules_, {PrinterSetting::Kind::Pdf, std::move(path)});
}

std::unique_ptr<PageFileOutput> SystemPrinterPorts::pageFile(const PageFileRequest& request) const {
  std::string error;
  if (PagesModule* pages = modules_->pages(error)) return pages->pageFile(request);
  // Without the module, a PDF file whose check says why.
  return std::make_unique<PdfFileOutput>(pdfFile(request.path));
}

std::unique_ptr<PagePreview> SystemPrinterPorts::preview(const PreviewRequest& request,
                                                         std::string& error) const {
  PagesModule* pages = modules_->pages(error);
  return pages ? pages->preview(request) : nullptr;
}

}  // namespace vt
