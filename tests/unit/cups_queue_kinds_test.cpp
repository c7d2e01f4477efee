// SPDX-License-Identifier: MIT
// Raw queues and queues with a driver on the private scheduler: what each takes, on what
// paper, and what reaches the printer.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/printers/cups/cups_printers.h"
#include "support/private_cups.h"
#include "support/status_printing.h"

namespace vt::test {
namespace {

using Kind = TestQueue::Kind;

// The PDF of a job on a target opened for pages, written in a few pieces.
Status printPdf(PrinterTarget& target, const std::string& pdf, PaperSize page) {
  if (Status result = target.open(JobFormat{JobFormat::Kind::Pdf, page}); !result.ok())
    return result;
  for (std::size_t at = 0; at < pdf.size(); at += 1000) {
    if (Status result = target.write(std::string_view(pdf).substr(at, 1000)); !result.ok()) {
      target.abandon();
      return result;
    }
  }
  return target.close();
}

bool near(double a, double b) {
  return std::abs(a - b) < 1.0;
}

struct CupsQueueKinds : ::testing::Test {
  void SetUp() override {
    if (const std::string missing = PrivateCups::missing(); !missing.empty())
      GTEST_SKIP() << missing;
  }
};

TEST_F(CupsQueueKinds, ARawQueueTakesTextAndADriverQueuePagesOnItsDefaultPaper) {
  struct Case {
    const char* name;
    Kind kind;
    const char* options;
    PrinterInput input;
    PaperSize paper;
  };
  const Case cases[] = {
      {"raw", Kind::Raw, "", PrinterInput::TextOrPages, LetterPaper},
      {"driver", Kind::Driver, "", PrinterInput::Pages, LetterPaper},
      {"driver-a4", Kind::Driver, "-o PageSize=A4", PrinterInput::Pages, A4Paper},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TestQueue queue(c.name, c.kind, c.options);
    ASSERT_TRUE(queue.made());
    auto target = makeCupsPrinter(queue.name(), false, DefaultStallLimit);
    const PrinterProbe probe = target->probe();
    EXPECT_EQ(probe.input, c.input);
    const PaperSize paper = probe.paper;
    EXPECT_TRUE(near(paper.width, c.paper.width) && near(paper.height, c.paper.height))
        << paper.width << " x " << paper.height;
  }
}

TEST_F(CupsQueueKinds, TheUsersLpoptionsMediaComesBeforeTheQueuesDefault) {
  const TestQueue queue("lpoptions", Kind::Driver);  // its default paper is Letter
  ASSERT_TRUE(queue.made());
  char folderName[] = "/tmp/vt-lpoptions-XXXXXX";
  ASSERT_NE(::mkdtemp(folderName), nullptr);
  const std::string home = folderName;
  ASSERT_EQ(::mkdir((home + "/.cups").c_str(), 0700), 0);
  struct Case {
    std::string lpoptions;  // ~/.cups/lpoptions
    PaperSize paper;
  };
  const Case cases[] = {
      {"", LetterPaper},
      {"Dest " + queue.name() + " media=A4\n", A4Paper},
      {"Dest " + queue.name() + " media=iso_a4_210x297mm\n", A4Paper},
      {"Dest " + queue.name() + " sides=one-sided media=a4\n", A4Paper},
      {"Dest " + queue.name() + " sides=one-sided\n", LetterPaper},
      {"Dest another-queue media=A4\n", LetterPaper},
  };
  const char* const oldHome = std::getenv("HOME");
  const std::optional<std::string> kept =
      oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
  ::setenv("HOME", home.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lpoptions);
    { std::ofstream(home + "/.cups/lpoptions") << c.lpoptions; }
    // libcups reads HOME once for each thread.
    PaperSize paper;
    std::thread([&] {
      paper = makeCupsPrinter(queue.name(), false, DefaultStallLimit)->probe().paper;
    }).join();
    EXPECT_TRUE(near(paper.width, c.paper.width) && near(paper.height, c.paper.height))
        << paper.width << " x " << paper.height;
  }
  kept ? ::setenv("HOME", kept->c_str(), 1) : ::unsetenv("HOME");
  runQuietly("rm -rf " + home);
}

TEST_F(CupsQueueKinds, AClassIsAsRawAsItsFirstPrinter) {
  for (Kind kind : {Kind::Raw, Kind::Driver}) {
    const TestQueue member("member", kind);
    ASSERT_TRUE(member.made());
    const std::string className = member.name() + "-class";
    ASSERT_EQ(member.admin("-c " + className), 0);
    ASSERT_EQ(runQuietly("cupsenable " + className + " && cupsaccept " + className), 0);
    auto target = makeCupsPrinter(className, false, DefaultStallLimit);
    const PrinterProbe probe = target->probe();
    EXPECT_TRUE(probe.present);
    EXPECT_EQ(probe.input, kind == Kind::Raw ? PrinterInput::TextOrPages : PrinterInput::Pages);
    runQuietly("lpadmin -x " + className);
  }
}

// The PDF comes out at the stock's page size and unscaled, even where the queue's defaults
// would fit it to the paper: A4 on a queue whose paper is Letter.
TEST_F(CupsQueueKinds, ADriverQueueGetsThePdfAtItsMediaUnscaled) {
  const TestQueue queue("pdf", Kind::Driver,
                        "-o fit-to-page-default=true -o print-scaling-default=fit");
  ASSERT_TRUE(queue.made());
  auto target = makeCupsPrinter(queue.name(), false, DefaultStallLimit);
  const std::string pdf = smallPdf(A4Paper.width, A4Paper.height);
  ASSERT_EQ(printPdf(*target, pdf, A4Paper), 0);

  const std::string printed = queue.capturedPdf();
  const PdfPoint size = pdfPageSize(printed);
  EXPECT_TRUE(near(size.x, A4Paper.width) && near(size.y, A4Paper.height))
      << size.x << " x " << size.y;
  const PdfPoint sent = pdfFirstWord(pdf);
  const PdfPoint word = pdfFirstWord(printed);
  EXPECT_TRUE(near(word.x, sent.x) && near(word.y, sent.y))
      << "the text moved from " << sent.x << "," << sent.y << " to " << word.x << "," << word.y;

  auto job = queue.lastJob();
  EXPECT_EQ(job["document-format"], "application/pdf");
  EXPECT_EQ(job["media"], "iso_a4_210x297mm");
  EXPECT_EQ(job["print-scaling"], "none");
  EXPECT_EQ(job["fit-to-page"], "false");
}

// Raw bytes would pass the driver by: nothing usable would come out, and the job would be
// reported printed.
TEST_F(CupsQueueKinds, ADriverQueueRefusesPlainText) {
  const TestQueue queue("text", Kind::Driver);
  ASSERT_TRUE(queue.made());
  auto target = makeCupsPrinter(queue.name(), false, DefaultStallLimit);
  const Status opened = target->open(JobFormat{});
  EXPECT_EQ(opened.code, 162);
  EXPECT_NE(opened.detail.find("has a driver"), std::string::npos) << opened.detail;
  target->abandon();
  EXPECT_TRUE(queue.lastJob().empty()) << "no job was made";
}

// A raw queue with a label stock gets the PDF, which it passes on unchanged.
TEST_F(CupsQueueKinds, ARawQueueGetsThePdfOfAStockUnchanged) {
  const TestQueue queue("raw-pdf", Kind::Raw);
  ASSERT_TRUE(queue.made());
  auto target = makeCupsPrinter(queue.name(), false, DefaultStallLimit);
  const PaperSize label{4 * PointsPerInch, 6 * PointsPerInch};
  const std::string pdf = smallPdf(label.width, label.height);
  ASSERT_EQ(printPdf(*target, pdf, label), 0);
  EXPECT_EQ(queue.captured(pdf.size()), pdf);
  auto job = queue.lastJob();
  EXPECT_EQ(job["document-format"], "application/pdf");
  EXPECT_EQ(job["media"], "na_index-4x6_4x6in");
}

// A refusal by the server reaches the caller in the server's own words: a queue whose quota
// of one kilobyte the first job used up refuses the second.
TEST_F(CupsQueueKinds, TheServersWordsExplainARefusedJob) {
  const TestQueue queue("quota", Kind::Raw, "-o job-quota-period=3600 -o job-k-limit=1");
  ASSERT_TRUE(queue.made());
  auto target = makeCupsPrinter(queue.name(), false, DefaultStallLimit);
  ASSERT_EQ(target->open(JobFormat{}), 0);
  ASSERT_EQ(target->write(std::string(4000, 'x')), 0);
  ASSERT_EQ(target->close(), 0);
  ASSERT_EQ(queue.captured(4000).size(), 4000u);

  EXPECT_EQ(target->open(JobFormat{}), Status(162, "Quota limit reached."));
  target->abandon();
}

}  // namespace
}  // namespace vt::test
