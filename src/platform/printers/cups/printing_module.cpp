// The entry point of the printing module.
#include "platform/printers/printing_module.h"

#include <utility>

#include "platform/printers/cups/cups_printers.h"
#include "platform/xml/xml_reader.h"

namespace vt {

namespace {

class Module : public PrintingModule {
 public:
  std::unique_ptr<PrinterTarget> cupsPrinter(std::string queue, bool implicit) override {
    return makeCupsPrinter(std::move(queue), implicit);
  }
  std::unique_ptr<PrinterTarget> ippPrinter(std::string uri) override {
    return makeIppPrinter(std::move(uri));
  }
  XmlFile readXml(const std::string& path) override { return readXmlFile(path); }
};

}  // namespace

}  // namespace vt

// Nothing this module makes depends on the settings.
extern "C" vt::PrintingModule* vellotagger_printing_module(const vt::ModuleSettings&) {
  return new vt::Module;
}
