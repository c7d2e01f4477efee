// SPDX-License-Identifier: MIT
// The paper of a printer that names none of its own: libpaper's setting, then the locale's.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/printers/module_settings.h"
#include "platform/printers/printing_module.h"
#include "support/web_server.h"

namespace vt::test {
namespace {

TEST(PrinterDefaultPaper, AnIppPrinterWithoutADefaultMediaTakesLibpapersPaper) {
  // A printer that takes PDF and says nothing of its media.
  const CannedWebServer printer(ippAnswer([](ipp_t* answer) {
    ippAddInteger(answer, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippAddBoolean(answer, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_MIMETYPE, "document-format-supported", nullptr,
                 "application/pdf");
  }));
  ASSERT_TRUE(printer.listening());
  const struct {
    std::optional<std::string> paperSize;
    PaperSize paper;
  } cases[] = {
      {"a4", A4Paper},
      {"letter", LetterPaper},
      {"A4", A4Paper},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paperSize.value_or("unset"));
    ModuleSettings settings;
    settings.environment.paperSize = c.paperSize;
    const std::unique_ptr<PrintingModule> module(vellotagger_printing_module(settings));
    EXPECT_EQ(module->ippPrinter(printer.ippUri("/ipp/print"))->probe().paper, c.paper);
  }
}

}  // namespace
}  // namespace vt::test
