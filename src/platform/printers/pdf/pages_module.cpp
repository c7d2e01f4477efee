// SPDX-License-Identifier: MIT
// The entry point of the pages module.
#include "platform/printers/pages_module.h"

#include <utility>

#include "platform/printers/pdf/page_files.h"
#include "platform/printers/pdf/pdf_file_printer.h"
#include "platform/printers/pdf/pdf_renderer.h"
#include "platform/printers/pdf/terminal_preview.h"

namespace vt {

namespace {

// Hands out the PDF file target, the page files and the terminal preview, each made anew on
// request from one set of settings kept for the module's life. Each gets its own copy of the paper
// choice, and those that write files get the stall limit too. The renderer is different: one is
// made with the module and lent by reference, so it must not be used after the module is gone.
class Pages : public PagesModule {
 public:
  explicit Pages(ModuleSettings settings) : settings_(std::move(settings)) {}

  std::unique_ptr<PrinterTarget> pdfFile(std::string path) override {
    return makePdfFilePrinter(std::move(path), paper(), settings_.stallLimit);
  }
  PageRenderer& renderer() override { return *renderer_; }
  std::unique_ptr<PageFileOutput> pageFile(const PageFileRequest& request) override {
    return makePageFileOutput(request, paper(), settings_.stallLimit);
  }
  std::unique_ptr<PagePreview> preview(const PreviewRequest& request) override {
    return makeTerminalPreview(request, settings_.environment.terminalVariables, paper());
  }
  std::string problem() override { return pdfRendererProblem(); }

 private:
  PaperChoice paper() const {
    return {settings_.environment.paperSize, settings_.environment.paperLocale};
  }

  const ModuleSettings settings_;
  std::unique_ptr<PageRenderer> renderer_ = makePdfRenderer();
};

}  // namespace

}  // namespace vt

// C linkage keeps the symbol's name plain, so it can be looked up by that name. The caller owns
// the object returned.
extern "C" vt::PagesModule* vellotagger_pages_module(const vt::ModuleSettings& settings) {
  return new vt::Pages(settings);
}
