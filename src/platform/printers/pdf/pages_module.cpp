// The entry point of the pages module.
#include "platform/printers/pages_module.h"

#include <utility>

#include "platform/printers/pdf/pdf_file_printer.h"
#include "platform/printers/pdf/pdf_renderer.h"

namespace vt {

namespace {

class Pages : public PagesModule {
 public:
  std::unique_ptr<PrinterTarget> pdfFile(std::string path, StallLimit limit) override {
    return makePdfFilePrinter(std::move(path), limit);
  }
  PageRenderer& renderer() override { return *renderer_; }
  std::string problem() override { return pdfRendererProblem(); }

 private:
  std::unique_ptr<PageRenderer> renderer_ = makePdfRenderer();
};

}  // namespace

}  // namespace vt

extern "C" vt::PagesModule* vellotagger_pages_module() {
  static vt::Pages pages;
  return &pages;
}
