// SPDX-License-Identifier: MIT
// One misconfigured printer, two front ends: "T" and "P" on the full screen and --test and
// --print from a script run the same job in the same order, so they stop at the same step
// with the same message.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/print_commands.h"
#include "screen/fields.h"
#include "screen/main_screen.h"
#include "support/memory_batch.h"
#include "support/recorded_pages.h"
#include "support/screen_text.h"
#include "support/test_program.h"

namespace vt::test {
namespace {

// LPT1 as a setup leaves it: what it answers and what the environment sets beside it.
using Setup = std::function<void(MemoryPrinter&, PrinterSettings&)>;

struct SetupCase {
  const char* name;
  Setup setup;
  int exitCode;          // of the script
  const char* message;   // the message row of the full screen, and the script's first line
  const char* detail;    // the detail row, which the script gives on its line too; "" for none
  bool detailOnItsLine;  // the script gives the detail as a line of its own, after "LPT1: "
};

const SetupCase Setups[] = {
    // VELLOTAGGER_LPT1=/nonexistent and VELLOTAGGER_LPT1_STOCK=nonsense.
    {"a device that is not there, with a stock that is none",
     [](MemoryPrinter& printer, PrinterSettings& settings) {
       printer.isPresent = false;
       printer.statusByte = PrinterStatus::IoError;
       printer.reason = "VELLOTAGGER_LPT1='/nonexistent': no such device or file";
       settings.stock = "nonsense";
     },
     4, "There are NO printer(s) installed!",
     "VELLOTAGGER_LPT1='/nonexistent': no such device or file", true},
    {"a queue that is stopped, with an offset that is none",
     [](MemoryPrinter& printer, PrinterSettings& settings) {
       printer.statusByte = PrinterStatus::NotBusy;
       printer.takes = PrinterInput::Pages;
       settings.offset = "left";
     },
     4, "Print not ready.", "", false},
    {"a printer out of paper, with a stock that a file: printer cannot take",
     [](MemoryPrinter& printer, PrinterSettings& settings) {
       printer.statusByte |= PrinterStatus::OutOfPaper;
       printer.takes = PrinterInput::Text;
       settings.stock = "avery-5160";
     },
     4, "Printer is out of labels.", "", false},
    {"a file: printer with a stock",
     [](MemoryPrinter& printer, PrinterSettings& settings) {
       printer.takes = PrinterInput::Text;
       settings.stock = "avery-5160";
     },
     2, "LPT1 is a file: printer, which takes plain text, not pages.",
     "Use pdf:PATH for pages of a stock, or no stock for the text.", false},
    {"a device with an offset that moves the labels off the page",
     [](MemoryPrinter&, PrinterSettings& settings) {
       settings.stock = "avery-5160";
       settings.offset = "0,20";
     },
     2, "The offset '0,20' of LPT1 moves labels off the page.",
     "It may be -6.6 to 6.6 mm across and -14.5 to 14.5 mm down.", false},
};

struct Answer {
  std::string message;
  std::string detail;
};

// "T" on the full screen, its status rows afterwards.
Answer onTheScreen(const SetupCase& c) {
  TestProgram program;
  MemoryPrinter printer;
  RecordedPages pages;
  c.setup(printer, program.printers.printerSettings[0]);
  program.printers.targets[0] = &printer;
  program.printers.pageRenderer = &pages;
  drawMainScreen(program.console, program.console.columns());
  refreshFields(program.console, program.job);
  EXPECT_FALSE(printTestPattern(program.ctx).succeeded());
  EXPECT_EQ(printer.opens, 0);
  return {trimmed(program.workRow(17, 6)), trimmed(program.workRow(18, 6))};
}

// --test from a script, its standard error afterwards.
std::string fromAScript(const SetupCase& c, int& exitCode) {
  MemoryBatch batch;
  RecordedPages pages;
  c.setup(batch.printer, batch.printers.printerSettings[0]);
  batch.printers.pageRenderer = &pages;
  exitCode = batch.run({"--test"});
  EXPECT_EQ(batch.printer.opens, 0);
  return batch.errors.str();
}

TEST(SameAnswer, TheScreenAndAScriptStopAtTheSameStepWithTheSameMessage) {
  for (const SetupCase& c : Setups) {
    SCOPED_TRACE(c.name);
    const Answer screen = onTheScreen(c);
    EXPECT_EQ(screen.message, c.message);
    EXPECT_EQ(screen.detail, c.detail);

    int exitCode = 0;
    const std::string errors = fromAScript(c, exitCode);
    EXPECT_EQ(exitCode, c.exitCode);
    const std::string detail = std::string(c.detail);
    std::string expected = "vellotagger: " + screen.message;
    if (!detail.empty()) expected += c.detailOnItsLine ? "\nvellotagger: LPT1: " : " ";
    EXPECT_EQ(errors, expected + detail + "\n");
  }
}

}  // namespace
}  // namespace vt::test
