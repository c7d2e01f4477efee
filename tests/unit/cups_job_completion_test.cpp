// SPDX-License-Identifier: MIT
// Waiting for a job handed to a queue: done once the queue reports it completed; a job the
// queue cancels, aborts, holds or stops is a failure with the queue's reason. The capture backend
// is made to fail by the files beside its capture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/printers/cups/cups_printers.h"
#include "support/private_cups.h"
#include "support/status_printing.h"
#include "support/web_server.h"

namespace vt::test {
namespace {

using Kind = TestQueue::Kind;

struct JobCompletion : ::testing::Test {
  void SetUp() override {
    if (const std::string missing = PrivateCups::missing(); !missing.empty())
      GTEST_SKIP() << missing;
  }
};

// A backend's exit code: 5 cancels the job, 4 stops the queue, 1 fails it, which holds it, or
// with the error policy abort-job aborts it. A queue may also hold every job until released.
// A job the wait gives up on that could still print (stopped, held) is cancelled. The queue's
// words come from the backend's error line; a backend that cancels the job without one leaves
// the scheduler's keyword alone (processing-to-stop-point), which says nothing to a user.
TEST_F(JobCompletion, TheQueuesVerdictOnTheJob) {
  struct Case {
    const char* name;
    const char* backendExit;  // nullptr: the backend prints
    bool backendSaysWhy;      // with an error line on its standard error
    const char* options;
    int result;
    std::string detail;  // after "job N "
    bool cancelled;      // "; job N cancelled" follows
    const char* endState;
  };
  const Case cases[] = {
      {"printed", nullptr, false, "", 0, "", false, "completed"},
      {"canceled", "5", true, "", 162, "canceled: the test backend failed", false, "canceled"},
      {"canceled-silently", "5", false, "", 162, "canceled: the printer's backend stopped the job",
       false, "canceled"},
      {"stopped", "4", true, "", 162, "stopped: the test backend failed", true, "canceled"},
      {"aborted", "1", true, "-o printer-error-policy=abort-job", 162,
       "aborted: the test backend failed", false, "aborted"},
      {"held", nullptr, false, "-o job-hold-until-default=indefinite", 162,
       "held: job-hold-until-specified", true, "canceled"},
      {"held-on-failure", "1", true, "", 162, "held: the test backend failed", true, "canceled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TestQueue queue(c.name, Kind::Raw, c.options);
    ASSERT_TRUE(queue.made());
    if (c.backendSaysWhy)
      writeFile(queue.capture() + ".stderr", "ERROR: the test backend failed\n");
    if (c.backendExit) writeFile(queue.capture() + ".exit", c.backendExit);
    auto target = makeCupsPrinter(queue.name(), false, DefaultStallLimit);
    ASSERT_EQ(target->open(JobFormat{}), 0);
    ASSERT_EQ(target->write("ACME LTD\r\n"), 0);
    ASSERT_EQ(target->close(), 0);
    std::vector<std::string> progress;
    const Status waited =
        target->waitForCompletion([&](std::string_view state) { progress.emplace_back(state); });
    EXPECT_EQ(waited.code, c.result);
    const std::string job = "job " + queue.lastJob()["job-id"];
    const std::string cancelled = c.cancelled ? "; " + job + " cancelled" : "";
    EXPECT_EQ(waited.detail, c.detail.empty() ? "" : job + " " + c.detail + cancelled);
    for (const std::string& state : progress) EXPECT_EQ(state.rfind(job + " ", 0), 0u) << state;
    // The wait has seen the job end or cancelled it: the scheduler says so at once.
    EXPECT_EQ(queue.lastJob()["job-state"], c.endState);
    if (c.result == 0) {
      EXPECT_EQ(queue.captured(10), "ACME LTD\r\n");
    }
  }
}

TEST_F(JobCompletion, NothingToWaitForWithoutAJob) {
  const TestQueue queue("idle", Kind::Raw);
  ASSERT_TRUE(queue.made());
  auto target = makeCupsPrinter(queue.name(), false, DefaultStallLimit);
  EXPECT_EQ(target->waitForCompletion({}), 0);
  ASSERT_EQ(target->open(JobFormat{}), 0);
  target->abandon();
  EXPECT_EQ(target->waitForCompletion({}), 0) << "an abandoned job was not handed over";
}

// A printer that numbers the job 0 gives it no number that a question about it could name: a
// wait that cannot follow the job fails, with the reason, rather than report it printed. The
// printer here says "completed" to any question, so only a wait that asks nothing passes.
TEST(JobCompletionByNumber, AJobNumberedZeroCannotBeWaitedFor) {
  const CannedWebServer printer(ippAnswer([](ipp_t* answer) {
    ippAddInteger(answer, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippAddBoolean(answer, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(answer, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 0);
    ippAddInteger(answer, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_COMPLETED);
  }));
  ASSERT_TRUE(printer.listening());
  auto target = makeIppPrinter(printer.ippUri("/ipp/print"), DefaultStallLimit);
  ASSERT_TRUE(target->probe().ready);
  ASSERT_EQ(target->open(JobFormat{JobFormat::Kind::Pdf, LetterPaper}), 0);
  ASSERT_EQ(target->write(smallPdf(LetterPaper.width, LetterPaper.height)), 0);
  ASSERT_EQ(target->close(), 0) << "the printer took the job";
  const Status waited = target->waitForCompletion({});
  EXPECT_EQ(waited.code, 162);
  EXPECT_EQ(waited.detail,
            "job 0: the printer gave the job no number to follow it by; it may still print");
}

}  // namespace
}  // namespace vt::test
