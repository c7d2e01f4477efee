// SPDX-License-Identifier: MIT
// The entry point of the printing module.
#include "platform/printers/printing_module.h"

#include <utility>

#include "platform/printers/cups/cups_printers.h"
#include "platform/xml/xml_reader.h"

namespace vt {

namespace {

class Module : public PrintingModule {
 public:
  explicit Module(StallLimit limit) : limit_(limit) {}

  std::unique_ptr<PrinterTarget> cupsPrinter(std::string queue, bool implicit) override {
    return makeCupsPrinter(std::move(queue), implicit, limit_);
  }
  std::unique_ptr<PrinterTarget> ippPrinter(std::string uri) override {
    return makeIppPrinter(std::move(uri), limit_);
  }
  std::vector<CupsDestination> cupsDestinations(std::chrono::milliseconds time) override {
    return enumerateCupsDestinations(time);
  }
  XmlFile readXml(const std::string& path) override { return readXmlFile(path); }

 private:
  const StallLimit limit_;
};

}  // namespace

}  // namespace vt

// Of the settings, only the stall limit matters to what this module makes.
extern "C" vt::PrintingModule* vellotagger_printing_module(const vt::ModuleSettings& settings) {
  return new vt::Module(settings.stallLimit);
}
