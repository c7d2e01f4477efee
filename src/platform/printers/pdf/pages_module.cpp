// SPDX-License-Identifier: MIT
// The entry point of the pages module.
#include "platform/printers/pages_module.h"

#include <utility>

#include "platform/printers/pdf/pdf_file_printer.h"
#include "platform/printers/pdf/pdf_renderer.h"

namespace vt {

namespace {

class Pages : public PagesModule {
 public:
  explicit Pages(ModuleSettings settings) : settings_(std::move(settings)) {}

  std::unique_ptr<PrinterTarget> pdfFile(std::string path) override {
    return makePdfFilePrinter(std::move(path),
                              {settings_.environment.paperSize, settings_.environment.paperLocale},
                              settings_.stallLimit);
  }
  PageRenderer& renderer() override { return *renderer_; }
  std::string problem() override { return pdfRendererProblem(); }

 private:
  const ModuleSettings settings_;
  std::unique_ptr<PageRenderer> renderer_ = makePdfRenderer();
};

}  // namespace

}  // namespace vt

extern "C" vt::PagesModule* vellotagger_pages_module(const vt::ModuleSettings& settings) {
  return new vt::Pages(settings);
}
