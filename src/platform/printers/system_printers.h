#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/environment.h"
#include "core/printer_port.h"
#include "platform/printers/printer_modules.h"

namespace vt {

// LPT1 to LPT3 as the environment sets them (VELLOTAGGER_LPTn, with its _STOCK and _OFFSET),
// and the modules their printers need, loaded when one first does.
class SystemPrinterPorts : public PrinterPorts {
 public:
  explicit SystemPrinterPorts(const Environment& environment);

  PrinterTarget* target(int port) override;
  PrinterSettings settings(int port) override;
  std::string absenceReason(int port) override;
  PageRenderer* renderer() override;
  std::vector<LabelStock> templateStocks(std::vector<std::string>& warnings) override;

  // The target of pdf:PATH, as a job's one-off printer.
  std::unique_ptr<PrinterTarget> pdfFile(std::string path) const;

 private:
  static constexpr std::size_t Count = std::tuple_size_v<decltype(Environment::printers)>;

  std::shared_ptr<PrinterModules> modules_;
  std::array<std::unique_ptr<PrinterTarget>, Count> targets_;
  std::array<PrinterSettings, Count> settings_;
};

}  // namespace vt
