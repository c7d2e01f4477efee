// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/environment.h"
#include "core/page_files.h"
#include "core/page_preview.h"
#include "core/printer_port.h"
#include "core/stall_limit.h"
#include "core/xml_tree.h"
#include "platform/printers/printer_modules.h"
#include "platform/printers/printer_values.h"

namespace vt {

// LPT1 to LPT3 as the environment sets them (VELLOTAGGER_LPTn, with its _STOCK and _OFFSET),
// and the modules their printers need, loaded when one first does. Each printer, and the
// pdf: file, gives up a step that makes no progress for the limit.
class SystemPrinterPorts : public PrinterPorts {
 public:
  // What makes label stocks of gLabels' template database out of the XML files it reads.
  using TemplateReader =
      std::function<std::vector<LabelStock>(XmlFiles& files, std::vector<std::string>& warnings)>;

  // The template database is read with readTemplates, through the printing module's XML
  // parser, the first time stocks are asked for; without a reader there is none.
  SystemPrinterPorts(const Environment& environment, StallLimit limit,
                     TemplateReader readTemplates = {});

  PrinterTarget* target(int port) override;
  PrinterSettings settings(int port) override;
  // What printer number 0 to 2 reaches: its value, or the default an unset one takes.
  PrinterSetting reached(int port) const;
  PageRenderer* renderer() override;
  std::vector<LabelStock> templateStocks(std::vector<std::string>& warnings) override;

  // The CUPS destinations found within the time, through the printing module; none, with
  // the reason, when the module cannot be loaded.
  std::vector<CupsDestination> cupsDestinations(std::chrono::milliseconds time,
                                                std::string& error) const;

  // The target of pdf:PATH, as a job's one-off printer.
  std::unique_ptr<PrinterTarget> pdfFile(std::string path) const;
  // The file or files of --output by their format; where the pages module cannot be loaded,
  // a PDF file that says why when it is checked.
  std::unique_ptr<PageFileOutput> pageFile(const PageFileRequest& request) const;
  // A job's page for the terminal; nothing, with the reason, without the pages module.
  std::unique_ptr<PagePreview> preview(const PreviewRequest& request, std::string& error) const;

 private:
  static constexpr std::size_t Count = std::tuple_size_v<decltype(Environment::printers)>;

  struct Templates {
    std::vector<LabelStock> stocks;
    std::vector<std::string> warnings;
  };

  std::shared_ptr<PrinterModules> modules_;
  std::array<PrinterSetting, Count> setting_;
  std::array<std::unique_ptr<PrinterTarget>, Count> targets_;
  std::array<PrinterSettings, Count> settings_;
  TemplateReader readTemplates_;
  std::optional<Templates> templates_;  // once read
};

}  // namespace vt
