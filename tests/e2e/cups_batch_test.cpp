// SPDX-License-Identifier: MIT
// The program from a script against the real private scheduler: what exit 0 means, --wait,
// the server's words, a queue with a driver, a server that never answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/test_files.h"
#include "support/file_contents.h"
#include "support/private_cups.h"

namespace vt::e2e {
namespace {

using test::PrivateCups;
using test::TestQueue;
using Kind = TestQueue::Kind;

const std::string X34(34, 'X');
const std::string TestLabel =
    X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\n\r\n";

struct CupsBatch : ::testing::Test {
  void SetUp() override {
    if (const std::string missing = PrivateCups::missing(); !missing.empty())
      GTEST_SKIP() << missing;
  }
  BatchOutcome test(const std::string& printer, std::vector<std::string> options = {}) const {
    options.insert(options.begin(), "--test");
    return runBatchProcess(options, directory.path(), {{"VELLOTAGGER_LPT1", printer}});
  }

  TemporaryDirectory directory;
};

// A job the queue cancels was still handed over: exit 0. With --wait the program waits for
// the queue's verdict and fails with it: the queue's words about the job first, then the code's
// text. A backend that cancels the job without a word of its own is named as the cause.
TEST_F(CupsBatch, ExitZeroMeansHandedOverAndWaitMeansPrinted) {
  struct Case {
    const char* name;
    const char* backendWords;  // nullptr: the backend prints; "": it cancels without a word
    bool wait;
    int exitCode;
    std::string errors;  // after "vellotagger: LPT1: job N "
  };
  const Case cases[] = {
      {"printed", nullptr, false, 0, ""},
      {"printed, waited for", nullptr, true, 0, ""},
      {"canceled", "ERROR: the test backend failed\n", false, 0, ""},
      {"canceled, waited for", "ERROR: the test backend failed\n", true, 5,
       "canceled: the test backend failed\n"},
      {"canceled without a word, waited for", "", true, 5,
       "canceled: the printer's backend stopped the job\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TestQueue queue("wait", Kind::Raw);
    ASSERT_TRUE(queue.made());
    if (c.backendWords) {
      test::writeFile(queue.capture() + ".stderr", c.backendWords);
      test::writeFile(queue.capture() + ".exit", "5");
    }
    const BatchOutcome run =
        test("cups:" + queue.name(),
             c.wait ? std::vector<std::string>{"--wait"} : std::vector<std::string>{});
    EXPECT_EQ(run.exitCode, c.exitCode);
    const std::string job = "job " + queue.lastJob()["job-id"];
    EXPECT_EQ(run.errors, c.errors.empty() ? ""
                                           : "vellotagger: LPT1: " + job + " " + c.errors +
                                                 "vellotagger: LPT1: I/O error 162: General "
                                                 "hardware failure\n");
    EXPECT_EQ(queue.lastJobEndState(), c.backendWords ? "canceled" : "completed");
    if (c.wait && !c.backendWords) {
      EXPECT_EQ(test::contents(queue.capture()), TestLabel) << "printed before the program ended";
    }
  }
}

// A job held until someone releases it (here the queue holds every job), or one that waits on
// a printer its backend stopped, will not print while the program waits: --wait ends with the
// queue's reason. The job is cancelled, so that it cannot print after the run reported it not
// printed; where the queue refuses that, the message says the job may still print.
TEST_F(CupsBatch, WaitCancelsAJobItGivesUpOn) {
  struct Case {
    const char* name;
    const char* options;
    bool backendStops;
    std::string errors;  // after "vellotagger: LPT1: job N ", with {job} for "job N"
    const char* endState;
  };
  const Case cases[] = {
      {"held", "-o job-hold-until-default=indefinite", false,
       "held: job-hold-until-specified; {job} cancelled", "canceled"},
      {"stopped", "", true, "stopped: the test backend stopped; {job} cancelled", "canceled"},
      // scripts/cups-test-daemon.sh defines the policy vt-no-cancel.
      {"held, no cancelling",
       "-o job-hold-until-default=indefinite -o printer-op-policy=vt-no-cancel", false,
       "held: job-hold-until-specified; {job} could not be cancelled (Unauthorized) and may "
       "still print",
       "pending-held"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TestQueue queue("giveup", Kind::Raw, c.options);
    ASSERT_TRUE(queue.made());
    if (c.backendStops) {
      test::writeFile(queue.capture() + ".stderr", "ERROR: the test backend stopped\n");
      test::writeFile(queue.capture() + ".exit", "4");
    }
    const BatchOutcome run = test("cups:" + queue.name(), {"--wait"});
    EXPECT_EQ(run.exitCode, 5) << "-1: still waiting after a minute";
    const std::string job = "job " + queue.lastJob()["job-id"];
    std::string errors = c.errors;
    for (std::size_t at; (at = errors.find("{job}")) != std::string::npos;)
      errors.replace(at, 5, job);
    EXPECT_EQ(run.errors, "vellotagger: LPT1: " + job + " " + errors +
                              "\nvellotagger: LPT1: I/O error 162: General hardware failure\n");
    EXPECT_EQ(queue.lastJob()["job-state"], c.endState);
    EXPECT_EQ(test::contents(queue.capture()), "");
  }
}

// The check asks the queue once, and the job goes by that answer: on the scheduler's own log,
// one Get-Printer-Attributes of the queue comes before its job.
TEST_F(CupsBatch, TheQueueIsAskedOnceBeforeTheJob) {
  const TestQueue queue("asked", Kind::Raw);
  ASSERT_TRUE(queue.made());
  const std::string log = std::string(std::getenv("VELLOTAGGER_TEST_CUPS_DIR")) + "/log/access_log";
  const std::size_t before = test::contents(log).size();
  ASSERT_EQ(test("cups:" + queue.name()).exitCode, 0);
  ASSERT_EQ(queue.captured(TestLabel.size()), TestLabel);
  // Each request of the run to the queue, by the name of its operation, the line's last but
  // one word.
  std::vector<std::string> operations;
  std::istringstream lines(test::contents(log).substr(before));
  for (std::string line; std::getline(lines, line);) {
    if (line.find("POST /printers/" + queue.name() + " ") == std::string::npos) continue;
    std::istringstream words(line);
    std::vector<std::string> all{std::istream_iterator<std::string>(words), {}};
    if (all.size() >= 2) operations.push_back(all[all.size() - 2]);
  }
  EXPECT_EQ(operations,
            (std::vector<std::string>{"Get-Printer-Attributes", "Create-Job", "Send-Document"}));
}

TEST_F(CupsBatch, TheServersWordsFollowTheCodesText) {
  // A quota of one kilobyte: the first test label uses it up (the server counts a started
  // kilobyte), the second is refused.
  const TestQueue queue("quota", Kind::Raw, "-o job-quota-period=3600 -o job-k-limit=1");
  ASSERT_TRUE(queue.made());
  ASSERT_EQ(test("cups:" + queue.name()).exitCode, 0);
  ASSERT_EQ(queue.captured(TestLabel.size()), TestLabel);
  const BatchOutcome refused = test("cups:" + queue.name());
  EXPECT_EQ(refused.exitCode, 5);
  EXPECT_EQ(refused.errors,
            "vellotagger: LPT1: I/O error 162: General hardware failure\n"
            "vellotagger: LPT1: Quota limit reached.\n");
}

// Raw text would pass the driver by, nothing usable would come out, and exit 0 would say it
// printed. A job for such a queue is pages or nothing.
TEST_F(CupsBatch, AQueueWithADriverIsNeverSentRawText) {
  const TestQueue queue("office", Kind::Driver);
  ASSERT_TRUE(queue.made());
  const BatchOutcome run = test("cups:" + queue.name());
  const std::string received = test::contents(queue.capture());
  EXPECT_EQ(received.find(X34), std::string::npos) << "the raw text reached the printer";
  if (run.exitCode == 0) {
    EXPECT_NE(queue.capturedPdf(), "") << "exit 0 without a page";
  } else {
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_NE(run.errors.find("has a driver"), std::string::npos) << run.errors;
  }
}

// Label pages through a queue's driver and to a printer by its address: the stock's page
// size as the job's media, unscaled.
TEST_F(CupsBatch, PagesGoAsPdfAtTheStocksMedia) {
  const TestQueue queue("pages", Kind::Driver, "-o fit-to-page-default=true");
  ASSERT_TRUE(queue.made());
  for (const std::string& printer : {"cups:" + queue.name(), queue.ippUri()}) {
    SCOPED_TRACE(printer);
    test::runQuietly("rm -f " + queue.capture());
    const BatchOutcome run =
        runBatchProcess({"--test", "--wait"}, directory.path(),
                        {{"VELLOTAGGER_LPT1", printer}, {"VELLOTAGGER_LPT1_STOCK", "avery-l7160"}});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const test::PdfPoint page = test::pdfPageSize(queue.capturedPdf());
    EXPECT_NEAR(page.x, 595.3, 1.0);
    EXPECT_NEAR(page.y, 841.9, 1.0);
    auto job = queue.lastJob();
    EXPECT_EQ(job["document-format"], "application/pdf");
    EXPECT_EQ(job["media"], "iso_a4_210x297mm");
    EXPECT_EQ(job["print-scaling"], "none");
  }
}

// The printer check against a server that takes the connection and never answers: "not
// ready", once the stall limit is up, rather than minutes later "no printer", and why. The
// runs' limit is 1 second, and the check is over well within half the default 10.
TEST_F(CupsBatch, AServerThatNeverAnswersIsNotReady) {
  const int listener = test::silentListener();
  ASSERT_GE(listener, 0);
  const std::string server = "127.0.0.1:" + std::to_string(test::portOf(listener));
  BatchProcess check({"--test"}, directory.path(),
                     {{"VELLOTAGGER_LPT1", "cups:labels"}, {"CUPS_SERVER", server}});
  const BatchOutcome run = check.wait(std::chrono::seconds(5));
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.errors, "vellotagger: Print not ready.\nvellotagger: LPT1: no answer from " +
                            server + " within 1 second\n");
  close(listener);
}

// A queue that is not ready says why after the check's message: its state message, as the
// administrator gave it or the scheduler made it.
TEST_F(CupsBatch, AQueueThatIsNotReadySaysWhy) {
  struct Case {
    const char* tool;
    const char* reason;
  };
  const Case cases[] = {
      {"cupsdisable -r 'Out for repair'", "Out for repair"},
      {"cupsreject", "Rejecting Jobs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    const TestQueue queue("unready", Kind::Raw);
    ASSERT_TRUE(queue.made());
    ASSERT_EQ(queue.command(c.tool), 0);
    const BatchOutcome run = test("cups:" + queue.name());
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(run.errors,
              std::string("vellotagger: Print not ready.\nvellotagger: LPT1: ") + c.reason + "\n");
  }
}

// A queue whose driver lists only Letter and Legal takes no job on A4 paper: the check names
// the papers it takes and the stock's, unless it is turned off for the printer.
TEST_F(CupsBatch, ALetterOnlyQueueRefusesAStockOnA4UnlessThePaperCheckIsOff) {
  const TestQueue queue("letter-only", Kind::Driver);
  ASSERT_TRUE(queue.made());
  const std::string ppd = directory.path() + "/letter-only.ppd";
  const char* const driver = std::getenv("VELLOTAGGER_TEST_PPD");
  ASSERT_NE(driver, nullptr);
  const char* const sizes = "^\\*(PageSize|PageRegion|ImageableArea|PaperDimension) ";
  test::writeFile(ppd, test::commandOutput("sed -E '/" + std::string(sizes) +
                                           "(Letter|Legal)[/:]/b; /" + sizes + "/d' " + driver));
  ASSERT_EQ(queue.admin("-P " + ppd), 0);
  // The settings file turns the check off; the variable, which wins over it, back on.
  const std::string config = directory.path() + "/config";
  ASSERT_EQ(test::runQuietly("mkdir -p " + config + "/vellotagger"), 0);
  test::writeFile(config + "/vellotagger/settings", "[LPT1]\npaper-check = off\n");
  struct Case {
    const char* stock;
    std::map<std::string, std::string> environment;
    int exitCode;
    std::string errors;
    const char* media;  // of the job the queue got; nullptr for none
  };
  const std::string refusal = "vellotagger: LPT1 does not take the paper of its stock. " +
                              queue.name() + " takes Letter, Legal; avery-l7160 is on A4.";
  const Case cases[] = {
      {"avery-l7160", {}, 2, refusal, nullptr},
      {"avery-l7160", {{"VELLOTAGGER_LPT1_PAPER_CHECK", "on"}}, 2, refusal, nullptr},
      {"avery-l7160", {{"VELLOTAGGER_LPT1_PAPER_CHECK", "off"}}, 0, "", "iso_a4_210x297mm"},
      {"avery-l7160", {{"XDG_CONFIG_HOME", config}}, 0, "", "iso_a4_210x297mm"},
      {"avery-l7160",
       {{"XDG_CONFIG_HOME", config}, {"VELLOTAGGER_LPT1_PAPER_CHECK", "on"}},
       2,
       refusal,
       nullptr},
      {"avery-5160", {}, 0, "", "na_letter_8.5x11in"},
  };
  for (const Case& c : cases) {
    std::string trace = c.stock;
    for (const auto& [name, value] : c.environment) trace += " " + name + "=" + value;
    SCOPED_TRACE(trace);
    std::map<std::string, std::string> environment = c.environment;
    environment["VELLOTAGGER_LPT1"] = "cups:" + queue.name();
    const std::string before = queue.lastJob()["job-id"];
    const BatchOutcome run =
        runBatchProcess({"--test", "--stock", c.stock}, directory.path(), environment);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
    EXPECT_NE(run.errors.find(c.errors), std::string::npos) << run.errors;
    const std::map<std::string, std::string> job = queue.lastJob();
    if (!c.media) {
      EXPECT_EQ(job.count("job-id") ? job.at("job-id") : "", before);
      continue;
    }
    EXPECT_NE(job.at("job-id"), before);
    EXPECT_EQ(job.count("media") ? job.at("media") : "", c.media);
  }
}

}  // namespace
}  // namespace vt::e2e
