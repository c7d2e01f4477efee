// The entry point of the printing module.
#include "platform/printing_module.h"

#include <utility>

#include "platform/module/pdf_file_printer.h"
#include "platform/module/pdf_renderer.h"
#include "platform/printer_targets.h"

namespace vt {

namespace {

class Module : public PrintingModule {
 public:
  std::unique_ptr<PrinterTarget> cupsPrinter(std::string queue, bool implicit) override {
    return makeCupsPrinter(std::move(queue), implicit);
  }
  std::unique_ptr<PrinterTarget> ippPrinter(std::string) override { return nullptr; }
  std::unique_ptr<PrinterTarget> pdfFile(std::string path) override {
    return makePdfFilePrinter(std::move(path));
  }
  PageRenderer& renderer() override { return *renderer_; }
  std::vector<LabelStock> templateStocks(std::vector<std::string>&) override { return {}; }
  void setStallMilliseconds(int) override {}

 private:
  std::unique_ptr<PageRenderer> renderer_ = makePdfRenderer();
};

}  // namespace

}  // namespace vt

extern "C" vt::PrintingModule* vellotagger_printing_module() {
  static vt::Module module;
  return &module;
}
