// The entry point of the printing module.
#include "platform/printing_module.h"

#include <utility>

#include "platform/module/glabels_templates.h"
#include "platform/printer_targets.h"

namespace vt {

namespace {

// Until the PDF pages are drawn, no document can be started.
class NoRenderer : public PageRenderer {
 public:
  std::unique_ptr<PageDocument> startDocument(PrinterTarget&, PaperSize) override {
    return nullptr;
  }
};

class Module : public PrintingModule {
 public:
  std::unique_ptr<PrinterTarget> cupsPrinter(std::string queue, bool implicit) override {
    return makeCupsPrinter(std::move(queue), implicit);
  }
  std::unique_ptr<PrinterTarget> ippPrinter(std::string) override { return nullptr; }
  std::unique_ptr<PrinterTarget> pdfFile(std::string) override { return nullptr; }
  // The renderer is a member of the module, so the reference stays valid as long as the module
  // does.
  PageRenderer& renderer() override { return renderer_; }
  std::vector<LabelStock> templateStocks(std::vector<std::string>& warnings) override {
    return installedGlabelsStocks(warnings);
  }
  void setStallMilliseconds(int) override {}

 private:
  NoRenderer renderer_;
};

}  // namespace

}  // namespace vt

// C linkage keeps the name unmangled, because the loader looks it up as a plain string through
// dlsym; renaming it here means changing that string too. The module is built on the first call
// and each call returns the same object, which the caller must not delete.
extern "C" vt::PrintingModule* vellotagger_printing_module() {
  static vt::Module module;
  return &module;
}
