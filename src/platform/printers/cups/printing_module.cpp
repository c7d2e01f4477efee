// SPDX-License-Identifier: MIT
// The entry point of the printing module.
#include "platform/printers/printing_module.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/printers/cups/cups_printers.h"
#include "platform/printers/pdf/default_paper.h"
#include "platform/xml/xml_reader.h"

namespace vt {

namespace {

class Module : public PrintingModule {
 public:
  explicit Module(const ModuleSettings& settings)
      : limit_(settings.stallLimit),
        paperSize_(settings.environment.paperSize),
        paperLocale_(settings.environment.paperLocale) {}

  std::unique_ptr<PrinterTarget> cupsPrinter(std::string queue, bool implicit) override {
    return makeCupsPrinter(std::move(queue), implicit, limit_, paper());
  }
  std::unique_ptr<PrinterTarget> ippPrinter(std::string uri) override {
    return makeIppPrinter(std::move(uri), limit_, paper());
  }
  std::vector<CupsDestination> cupsDestinations(std::chrono::milliseconds time) override {
    return enumerateCupsDestinations(time);
  }
  XmlFile readXml(const std::string& path) override { return readXmlFile(path); }

 private:
  // The paper of a printer that names none, read afresh for each printer as pdf: does.
  PaperSize paper() const { return defaultPaper(paperSize_, paperLocale_); }

  const StallLimit limit_;
  const std::optional<std::string> paperSize_;
  const std::string paperLocale_;
};

}  // namespace

}  // namespace vt

// Of the settings, the stall limit and the paper settings matter to what this module makes.
extern "C" vt::PrintingModule* vellotagger_printing_module(const vt::ModuleSettings& settings) {
  return new vt::Module(settings);
}
