// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "core/page_output.h"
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
  // Why no page can be drawn, or empty.
  virtual std::string problem() = 0;
};

}  // namespace vt

// The module's entry: a module made with the settings, which the caller deletes.
extern "C" vt::PagesModule* vellotagger_pages_module(const vt::ModuleSettings& settings);
