// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "core/page_files.h"
#include "core/page_output.h"
#include "core/page_preview.h"
#include "core/printer_port.h"
#include "platform/printers/module_settings.h"

namespace vt {

// The PDF pages: the cairo renderer and the pdf: file target. They live in a shared library
// of their own, which needs cairo and fontconfig but not libcups, so that a job that writes
// a PDF file loads nothing of CUPS, and a job of plain text to CUPS nothing of cairo.
class PagesModule {
 public:
  virtual ~PagesModule() = default;
  // The PDF of each job, replacing the file at path, on the settings' paper and with their
  // stall limit.
  virtual std::unique_ptr<PrinterTarget> pdfFile(std::string path) = 0;
  virtual PageRenderer& renderer() = 0;
  // --output's file or files by the format asked for, on the settings' paper.
  virtual std::unique_ptr<PageFileOutput> pageFile(const PageFileRequest& request) = 0;
  // A job's page for the terminal on standard output.
  virtual std::unique_ptr<PagePreview> preview(const PreviewRequest& request) = 0;
  // Why no page can be drawn, or empty.
  virtual std::string problem() = 0;
};

}  // namespace vt

// The module's entry: a module made with the settings, which the caller deletes.
extern "C" vt::PagesModule* vellotagger_pages_module(const vt::ModuleSettings& settings);
