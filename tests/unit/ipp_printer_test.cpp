// SPDX-License-Identifier: MIT
// A driverless printer reached by its address: a queue of the private scheduler over its
// loopback port stands in for one, with no CUPS queue of the program's in between.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/printers/cups/cups_printers.h"
#include "support/private_cups.h"
#include "support/status_printing.h"

namespace vt::test {
namespace {

using Kind = TestQueue::Kind;

struct IppPrinterByAddress : ::testing::Test {
  void SetUp() override {
    if (const std::string missing = PrivateCups::missing(); !missing.empty())
      GTEST_SKIP() << missing;
    queue = std::make_unique<TestQueue>("ipp", Kind::Driver);
    ASSERT_TRUE(queue->made());
    target = makeIppPrinter(queue->ippUri(), DefaultStallLimit);
  }

  // Declared before target and so destroyed after it: the queue outlives the target that addresses
  // it.
  std::unique_ptr<TestQueue> queue;
  std::unique_ptr<PrinterTarget> target;
};

// By ipp:// and, encrypted, by ipps://.
TEST_F(IppPrinterByAddress, PrintsThePdfAtItsMediaUnscaled) {
  for (const char* scheme : {"ipp", "ipps"}) {
    SCOPED_TRACE(scheme);
    const TestQueue printer(scheme, Kind::Driver);
    ASSERT_TRUE(printer.made());
    const std::string address = scheme + printer.ippUri().substr(3);
    auto printerByAddress = makeIppPrinter(address, DefaultStallLimit);
    const PrinterProbe probe = printerByAddress->probe();
    EXPECT_TRUE(probe.present);
    EXPECT_TRUE(probe.ready);
    EXPECT_FALSE(probe.outOfPaper);
    EXPECT_EQ(probe.input, PrinterInput::Pages);
    EXPECT_EQ(probe.paper, LetterPaper);

    const std::string pdf = smallPdf(A4Paper.width, A4Paper.height);
    ASSERT_EQ(printerByAddress->open(JobFormat{JobFormat::Kind::Pdf, A4Paper}), 0);
    ASSERT_EQ(printerByAddress->write(pdf), 0);
    ASSERT_EQ(printerByAddress->close(), 0);

    const std::string printed = printer.capturedPdf();
    const PdfPoint size = pdfPageSize(printed);
    EXPECT_LT(std::abs(size.x - A4Paper.width) + std::abs(size.y - A4Paper.height), 2.0);
    const PdfPoint sent = pdfFirstWord(pdf);
    const PdfPoint word = pdfFirstWord(printed);
    EXPECT_LT(std::abs(word.x - sent.x) + std::abs(word.y - sent.y), 2.0);
    auto job = printer.lastJob();
    EXPECT_EQ(job["document-format"], "application/pdf");
    EXPECT_EQ(job["media"], "iso_a4_210x297mm");
    EXPECT_EQ(job["print-scaling"], "none");
  }
}

// A printer that is not ready says why: its state message, or, without one, its state.
TEST_F(IppPrinterByAddress, ItsOwnStateAnswersTheCheck) {
  struct Case {
    const char* change;
    const char* undo;
    bool ready;
    bool outOfPaper;
    const char* reason;
  };
  const Case cases[] = {
      {"cupsdisable", "cupsenable", false, false, "Paused"},
      {"cupsdisable -r 'Out for repair'", "cupsenable", false, false, "Out for repair"},
      {"cupsreject", "cupsaccept", false, false, "Rejecting Jobs"},
      {"lpadmin -o printer-state-reasons=media-empty-error -p",
       "lpadmin -o "
       "printer-state-reasons=none -p",
       true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    ASSERT_EQ(queue->command(c.change), 0);
    const PrinterProbe changed = target->probe();
    EXPECT_TRUE(changed.present);
    EXPECT_EQ(changed.ready, c.ready);
    EXPECT_EQ(changed.outOfPaper, c.outOfPaper);
    EXPECT_EQ(changed.reason, c.reason);
    ASSERT_EQ(queue->command(c.undo), 0);
    const PrinterProbe undone = target->probe();
    EXPECT_TRUE(undone.ready && !undone.outOfPaper) << "each probe asks afresh";
  }
}

TEST_F(IppPrinterByAddress, PrintsPagesOnly) {
  const Status opened = target->open(JobFormat{});
  EXPECT_EQ(opened.code, 162);
  EXPECT_NE(opened.detail.find("prints pages, not plain text"), std::string::npos);
  target->abandon();
  EXPECT_TRUE(queue->lastJob().empty()) << "no job was made";
}

// A printer named by its address is there while it does not answer: the check says it is not
// ready, and why. One that says it has no such printer, and an address that is none, reach
// nothing.
TEST_F(IppPrinterByAddress, WhatAnAddressThatReachesNoPrinterCountsAs) {
  struct Case {
    std::string address;
    bool present;
    std::string reason;
  };
  const Case cases[] = {
      {PrivateCups::ippUri(queue->name() + "-missing"), false,
       "no such printer there (The printer or class does not exist.)"},
      {"ipp://127.0.0.1:1/ipp/print", true, "connection refused by 127.0.0.1:1"},
      {"ipp://", false, "not the address of a printer"},
      {"ipps:///ipp/print", false, "not the address of a printer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    auto printer = makeIppPrinter(c.address, DefaultStallLimit);
    const PrinterProbe probe = printer->probe();
    EXPECT_EQ(probe.present, c.present);
    EXPECT_FALSE(probe.ready);
    EXPECT_EQ(probe.reason, c.reason);
    const Status opened = printer->open(JobFormat{JobFormat::Kind::Pdf, LetterPaper});
    EXPECT_EQ(opened.code, 162);
    EXPECT_NE(opened.detail, "");
    printer->abandon();
  }
}

}  // namespace
}  // namespace vt::test
