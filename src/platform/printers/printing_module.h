#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/label_stock.h"
#include "core/printer_port.h"
#include "platform/printers/module_settings.h"

namespace vt {

// The printers that need libcups (CUPS queues, IPP printers by their address) and gLabels'
// templates, which need an XML library. They live in a shared library of the program's own,
// loaded the first time one is needed, so the full screen starts without those libraries;
// the PDF pages are the pages module's (pages_module.h).
class PrintingModule {
 public:
  virtual ~PrintingModule() = default;
  // A CUPS queue, or the default destination for an empty name; implicit when the
  // environment did not name it, so that it counts only while CUPS has a default.
  virtual std::unique_ptr<PrinterTarget> cupsPrinter(std::string queue, bool implicit) = 0;
  // A driverless printer by its address, ipp:// or ipps://.
  virtual std::unique_ptr<PrinterTarget> ippPrinter(std::string uri) = 0;
  virtual std::vector<LabelStock> templateStocks(std::vector<std::string>& warnings) = 0;
};

}  // namespace vt

// The module's entry: a module made with the settings, which the caller deletes.
extern "C" vt::PrintingModule* vellotagger_printing_module(const vt::ModuleSettings& settings);
