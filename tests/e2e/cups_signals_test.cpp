// A signal to end the program in the middle of a CUPS job: the job is cancelled before the
// program ends, from a script and on the full screen. A scheduler of the test's own is
// stopped (kill -STOP) while the job streams, so that the job is surely still open when the
// signal comes, and goes on once the signal is sent.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "e2e/batch_process.h"
#include "e2e/test_files.h"
#include "e2e/tmux_session.h"
#include "support/private_cups.h"

namespace vt::e2e {
namespace {

using test::OwnScheduler;
using test::PrivateCups;

struct SignalCase {
  int signal;
  const char* name;
};

class EndingSignalDuringAJob : public testing::TestWithParam<SignalCase> {
 protected:
  void SetUp() override {
    if (const std::string missing = PrivateCups::missing(); !missing.empty())
      GTEST_SKIP() << missing;
    ASSERT_TRUE(scheduler.started());
    // This test's own questions to the scheduler go to the one it stops.
    cupsSetServer(scheduler.socket().c_str());
    test::writeFile(directory.path() + "/labels.txt", "ACME LTD\r\n\r\n\r\n\r\n\r\n");
  }

  // Once the job is there: the scheduler stops, the signal goes to the program, and the
  // scheduler goes on.
  void signalDuringTheJob(int pid) {
    ASSERT_TRUE(waitUntil([] { return test::hasUnfinishedJob("vt-default"); }));
    ASSERT_EQ(kill(scheduler.pid(), SIGSTOP), 0);
    ASSERT_EQ(kill(pid, GetParam().signal), 0);
    ASSERT_EQ(kill(scheduler.pid(), SIGCONT), 0);
  }

  OwnScheduler scheduler;
  TemporaryDirectory directory;
};

TEST_P(EndingSignalDuringAJob, FromAScriptCancelsTheJob) {
  BatchProcess program(
      {"--print", directory.path() + "/labels.txt", "--columns", "9", "--rows", "99999"},
      directory.path(),
      {{"VELLOTAGGER_LPT1", "cups:vt-default"}, {"CUPS_SERVER", scheduler.socket()}});
  signalDuringTheJob(program.pid());
  const BatchOutcome run = program.wait();
  EXPECT_EQ(run.endSignal, GetParam().signal) << run.errors;
  EXPECT_EQ(test::lastJobEndState("vt-default"), "canceled");
}

TEST_P(EndingSignalDuringAJob, OnTheFullScreenCancelsTheJobAndRestoresTheTerminal) {
  TmuxSession session(80, 25,
                      {"VELLOTAGGER_LPT1=cups:vt-default", "CUPS_SERVER=" + scheduler.socket()});
  session.startProgram();
  // Nine columns and 99999 rows: each a command key, then the typed value once the entry
  // shows its cursor in the field.
  struct Setting {
    const char* key;
    const char* value;
    int row;
    const char* field;
  };
  for (const Setting& setting : {Setting{"6", "9", 11, "Number of columns: [9]"},
                                 Setting{"8", "99999", 13, "Amount to print:   [99999]"}}) {
    session.sendLiteral(setting.key);
    ASSERT_TRUE(session.waitForCursor(26, setting.row, true));
    session.sendLiteral(setting.value);
    session.sendKeys("Enter");
    ASSERT_TRUE(session.waitForRow(setting.row, setting.field));
  }
  const std::optional<int> pid = session.programPid();
  ASSERT_TRUE(pid);
  session.sendLiteral("P");
  signalDuringTheJob(*pid);
  EXPECT_EQ(session.waitForExit(std::chrono::seconds(30)), 128 + GetParam().signal);
  EXPECT_EQ(test::lastJobEndState("vt-default"), "canceled");
  EXPECT_EQ(session.paneFormat("#{alternate_on}"), "0");
  EXPECT_TRUE(session.cursor().visible);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalDuringAJob,
                         testing::Values(SignalCase{SIGTERM, "TERM"}, SignalCase{SIGHUP, "HUP"},
                                         SignalCase{SIGINT, "INT"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vt::e2e
