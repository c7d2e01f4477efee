#pragma once

#include <memory>
#include <string>

#include "core/page_output.h"
#include "core/printer_port.h"
#include "core/stall_limit.h"

namespace vt {

// The PDF pages: the cairo renderer and the pdf: file target. They live in a shared library
// of their own, which needs cairo and fontconfig but not libcups, so that a job that writes
// a PDF file loads nothing of CUPS, and a job of plain text to CUPS nothing of cairo.
class PagesModule {
 public:
  virtual ~PagesModule() = default;
  // The PDF of each job, replacing the file at path.
  virtual std::unique_ptr<PrinterTarget> pdfFile(std::string path, StallLimit limit) = 0;
  virtual PageRenderer& renderer() = 0;
  // Why no page can be drawn, or empty.
  virtual std::string problem() = 0;
};

// The module, loaded on the first call; nullptr with the reason when it cannot be loaded.
PagesModule* pagesModule(std::string& error);
// Why no page can be drawn: the module cannot be loaded, or the labels' font is not
// installed; empty when pages can be drawn. A job of pages asks before it opens anything.
std::string pagesProblem();

}  // namespace vt

// The module's one exported symbol.
extern "C" vt::PagesModule* vellotagger_pages_module();
