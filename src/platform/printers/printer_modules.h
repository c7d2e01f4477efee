// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "platform/printers/module_settings.h"
#include "platform/printers/pages_module.h"
#include "platform/printers/printing_module.h"

namespace vt {

// The printing and the pages modules, each loaded the first time a printer needs it and made
// with the settings: from beside the executable in the build tree, or from the modules' install
// folder (lib/vellotagger, or lib/ARCH/vellotagger, under the prefix). A module that cannot be
// loaded is absent with the reason; the program goes on without its printers.
class PrinterModules {
 public:
  explicit PrinterModules(ModuleSettings settings) : settings_(std::move(settings)) {}

  // nullptr, with the reason, when the module cannot be loaded.
  PrintingModule* printing(std::string& error);
  PagesModule* pages(std::string& error);
  // Why no page can be drawn: the pages module cannot be loaded, or the labels' font is not
  // installed; empty when pages can be drawn. A job of pages asks before it opens anything.
  std::string pagesProblem();

 private:
  template <typename Module>
  struct Made {
    bool tried = false;
    std::unique_ptr<Module> module;
    std::string error;
  };

  ModuleSettings settings_;
  Made<PrintingModule> printing_;
  Made<PagesModule> pages_;
};

}  // namespace vt
