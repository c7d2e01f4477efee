#include "platform/system_printers.h"

namespace vt {

namespace {
class NoPrinters : public PrinterPorts {
 public:
  PrinterTarget* target(int) override { return nullptr; }
};
}  // namespace

std::unique_ptr<PrinterPorts> makeSystemPrinterPorts() { return std::make_unique<NoPrinters>(); }

}  // namespace vt
