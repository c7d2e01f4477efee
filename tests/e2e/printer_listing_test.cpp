// SPDX-License-Identifier: MIT
// --printers: LPT1 to LPT3 with where each leads and whether it is ready, then the CUPS
// destinations with the value that names each, from the private scheduler.
#include <gtest/gtest.h>

#include <string>

#include "e2e/batch_process.h"
#include "e2e/test_files.h"
#include "support/file_contents.h"
#include "support/private_cups.h"

namespace vt::e2e {
namespace {

using test::PrivateCups;
using test::TestQueue;

// The added newline ties the match to the end of a line, so a line that goes on after the expected
// text does not count. What stands before the match is not checked.
bool hasLine(const std::string& text, const std::string& line) {
  return text.find(line + "\n") != std::string::npos;
}

TEST(PrinterListing, NamesEachPrinterAndEachQueueWithItsState) {
  if (const std::string missing = PrivateCups::missing(); !missing.empty()) GTEST_SKIP() << missing;
  const TestQueue raw("labels", TestQueue::Kind::Raw);
  const TestQueue driver("office", TestQueue::Kind::Driver);
  const TestQueue stopped("old", TestQueue::Kind::Raw);
  ASSERT_TRUE(raw.made() && driver.made() && stopped.made());
  // Disabling the queue shows up twice in the listing: as "not ready: Paused" where LPT2 leads to
  // it, and as "stopped" among the destinations.
  ASSERT_EQ(stopped.command("cupsdisable"), 0);
  TemporaryDirectory directory;
  const BatchOutcome result =
      runBatchProcess({"--printers"}, directory.path(),
                      {{"VELLOTAGGER_LPT1", "file:" + directory.path() + "/out.txt"},
                       {"VELLOTAGGER_LPT2", "cups:" + stopped.name()},
                       {"VELLOTAGGER_LPT3", "/nonexistent/lp0"}});
  // LPT2 is paused and LPT3 leads nowhere, yet the listing itself still has to succeed.
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  const std::string& out = result.out;
  // Matching from the very start also requires that nothing is printed before LPT1.
  EXPECT_TRUE(out.starts_with("LPT1 = file:" + directory.path() + "/out.txt   ready\n")) << out;
  EXPECT_TRUE(hasLine(out, "LPT2 = cups:" + stopped.name() + "   not ready: Paused")) << out;
  EXPECT_TRUE(hasLine(out,
                      "LPT3 = /nonexistent/lp0   not installed: VELLOTAGGER_LPT3='"
                      "/nonexistent/lp0': no such device or file"))
      << out;
  EXPECT_TRUE(hasLine(out, "CUPS destinations, by the value that names each:")) << out;
  EXPECT_TRUE(hasLine(out, "  cups:" + raw.name() + "   idle, raw queue (text)")) << out;
  EXPECT_TRUE(hasLine(out, "  cups:" + stopped.name() + "   stopped, raw queue (text)")) << out;
  // The text after "idle, " is left open for the driver queue, so only the start of its line is
  // matched here.
  const std::size_t office = out.find("  cups:" + driver.name() + "   idle, ");
  ASSERT_NE(office, std::string::npos) << out;
  // The line is cut out by itself because the lines of the two raw queues do contain "raw queue",
  // and a search of the whole output would find those.
  const std::string officeLine = out.substr(office, out.find('\n', office) - office);
  EXPECT_EQ(officeLine.find("raw queue"), std::string::npos) << officeLine;
}

// As lp -d and lpr -P name a queue: a list printed there, whatever LPT1 leads to.
TEST(PrinterListing, MinusDAndMinusPNameTheQueueAJobGoesTo) {
  if (const std::string missing = PrivateCups::missing(); !missing.empty()) GTEST_SKIP() << missing;
  const TestQueue raw("named", TestQueue::Kind::Raw);
  ASSERT_TRUE(raw.made());
  TemporaryDirectory directory;
  test::writeFile(directory.path() + "/a.csv", "name,city\nACME LTD,SPRINGFIELD\n");
  const std::string lpt1 = directory.path() + "/lpt1.prn";
  std::size_t before = 0;  // what the queue had captured before the run
  // Both passes print to the same queue, so its captured output grows from one to the next.
  for (const char* option : {"-d", "-P"}) {
    SCOPED_TRACE(option);
    const BatchOutcome result =
        runBatchProcess({option, raw.name(), "--list", directory.path() + "/a.csv"},
                        directory.path(), {{"VELLOTAGGER_LPT1", "file:" + lpt1}});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    // If the first pass left 40 bytes, the second passes 41 here and searches from offset 40, so
    // the first pass's "ACME LTD" cannot satisfy the second.
    const std::string captured = raw.captured(before + 1);
    EXPECT_NE(captured.find("ACME LTD", before), std::string::npos);
    before = captured.size();
  }
  // LPT1 was set to this file in both runs, so any text in it would mean that a job ignored the
  // option.
  EXPECT_EQ(test::contents(lpt1), "");
}

}  // namespace
}  // namespace vt::e2e
