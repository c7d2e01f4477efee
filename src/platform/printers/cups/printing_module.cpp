// The entry point of the printing module.
#include "platform/printers/printing_module.h"

#include <utility>

#include "platform/printers/cups/cups_printers.h"
#include "platform/printers/cups/glabels_templates.h"

namespace vt {

namespace {

class Module : public PrintingModule {
 public:
  std::unique_ptr<PrinterTarget> cupsPrinter(std::string queue, bool implicit,
                                             StallLimit limit) override {
    return makeCupsPrinter(std::move(queue), implicit, limit);
  }
  std::unique_ptr<PrinterTarget> ippPrinter(std::string uri, StallLimit limit) override {
    return makeIppPrinter(std::move(uri), limit);
  }
  std::vector<LabelStock> templateStocks(std::vector<std::string>& warnings) override {
    return installedGlabelsStocks(warnings);
  }
};

}  // namespace

}  // namespace vt

extern "C" vt::PrintingModule* vellotagger_printing_module() {
  static vt::Module module;
  return &module;
}
