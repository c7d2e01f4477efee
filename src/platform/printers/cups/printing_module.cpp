// The entry point of the printing module.
#include "platform/printers/printing_module.h"

#include <utility>

#include "platform/printers/cups/cups_printers.h"
#include "platform/printers/cups/glabels_templates.h"

namespace vt {

namespace {

class Module : public PrintingModule {
 public:
  explicit Module(ModuleSettings settings) : settings_(std::move(settings)) {}

  std::unique_ptr<PrinterTarget> cupsPrinter(std::string queue, bool implicit) override {
    return makeCupsPrinter(std::move(queue), implicit);
  }
  std::unique_ptr<PrinterTarget> ippPrinter(std::string uri) override {
    return makeIppPrinter(std::move(uri));
  }
  std::vector<LabelStock> templateStocks(std::vector<std::string>& warnings) override {
    return installedGlabelsStocks(glabelsTemplateFolders(settings_.environment), warnings);
  }

 private:
  const ModuleSettings settings_;
};

}  // namespace

}  // namespace vt

extern "C" vt::PrintingModule* vellotagger_printing_module(const vt::ModuleSettings& settings) {
  return new vt::Module(settings);
}
