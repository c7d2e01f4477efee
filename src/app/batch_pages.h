#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/batch_options.h"
#include "app/command_line.h"
#include "core/printer_port.h"

namespace vt {

// --stock, --start-label and --output put into the request; the reason they are refused,
// or empty.
std::string applyPageOptions(const CommandLineOptions& options, BatchRequest& request);

// Makes the target of pdf:PATH.
using PdfFileMaker = std::function<std::unique_ptr<PrinterTarget>(std::string path)>;

// The printers with the one a job prints on replaced by a PDF file (--output): the same
// settings, the file in place of the printer's own target.
class OutputPrinterPorts : public PrinterPorts {
 public:
  OutputPrinterPorts(PrinterPorts& printers, int port, std::unique_ptr<PrinterTarget> output)
      : printers_(printers), port_(port), output_(std::move(output)) {}

  PrinterTarget* target(int port) override {
    return port == port_ ? output_.get() : printers_.target(port);
  }
  PrinterSettings settings(int port) override { return printers_.settings(port); }
  PageRenderer* renderer() override { return printers_.renderer(); }
  std::vector<LabelStock> templateStocks(std::vector<std::string>& warnings) override {
    return printers_.templateStocks(warnings);
  }

 private:
  PrinterPorts& printers_;
  int port_;
  std::unique_ptr<PrinterTarget> output_;
};

}  // namespace vt
