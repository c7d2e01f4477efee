// SPDX-License-Identifier: MIT
// A signal to end the program in the middle of a CUPS job: the job is cancelled before the
// program ends, from a script and on the full screen. A scheduler of the test's own is
// stopped (kill -STOP) while the job streams, so that the job is surely still open when the
// signal comes, and goes on once the signal is sent. The same while --wait waits for a job
// whose backend is stuck writing into a FIFO nobody reads.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/test_files.h"
#include "e2e/tmux_session.h"
#include "support/file_contents.h"
#include "support/private_cups.h"

namespace vt::e2e {
namespace {

using test::OwnScheduler;
using test::PrivateCups;

struct SignalCase {
  int signal;
  const char* name;
};

const SignalCase EndingSignals[] = {{SIGTERM, "TERM"}, {SIGHUP, "HUP"}, {SIGINT, "INT"}};

std::string signalName(const testing::TestParamInfo<SignalCase>& info) {
  return info.param.name;
}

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

// While --wait waits, the job is handed over whole but the run that the signal ends reports
// it not printed: it is cancelled, so that it cannot print behind a script that tries again.
class EndingSignalDuringTheWait : public EndingSignalDuringAJob {
 protected:
  // The backend blocks opening its capture, a FIFO nobody reads: the job stays processing.
  void SetUp() override {
    EndingSignalDuringAJob::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(mkfifo((scheduler.directory() + "/out/vt-default.prn").c_str(), 0600), 0);
  }
  std::map<std::string, std::string> printer() const {
    return {{"VELLOTAGGER_LPT1", "cups:vt-default"}, {"CUPS_SERVER", scheduler.socket()}};
  }
  // What the run says of job N last: the signal stopped the wait, and the job is cancelled.
  std::string stoppedAndCancelled(const std::string& job) const {
    return "vellotagger: LPT1: " + job + " processing: stopped by signal " +
           std::to_string(GetParam().signal) + "; " + job + " cancelled";
  }
};

TEST_P(EndingSignalDuringTheWait, FromAScriptCancelsTheJobAndTheSignalEndsTheRun) {
  BatchProcess program({"--test", "--wait"}, directory.path(), printer());
  // The job is there from its Create-Job on; the wait only once the program asks after it.
  const std::string log = scheduler.directory() + "/log/access_log";
  ASSERT_TRUE(waitUntil(
      [&] { return test::contents(log).find("Get-Job-Attributes") != std::string::npos; }));
  ASSERT_EQ(kill(program.pid(), GetParam().signal), 0);
  const BatchOutcome run = program.wait();
  EXPECT_EQ(run.endSignal, GetParam().signal) << run.errors;
  EXPECT_EQ(test::lastJobEndState("vt-default"), "canceled");
  EXPECT_EQ(run.errors, stoppedAndCancelled("job " + test::lastJobOf("vt-default")["job-id"]) +
                            "\nvellotagger: LPT1: I/O error 162: General hardware failure\n");
}

// On a terminal the progress line is cleared before the report: no "job N processing" is
// left behind for the shell to write after.
TEST_P(EndingSignalDuringTheWait, OnATerminalLeavesNoProgressLine) {
  std::vector<std::string> environment;
  for (const auto& [name, value] : printer()) environment.push_back(name + "=" + value);
  TmuxSession session(80, 25, environment);
  session.startProgram("--test --wait", "");
  static const std::regex progress(R"(vellotagger: LPT1: (job \d+) processing)");
  std::string job;
  ASSERT_TRUE(session.waitUntil(
      [&] {
        std::smatch found;
        for (const std::string& line : session.screen())
          if (std::regex_search(line, found, progress)) job = found[1];
        return !job.empty();
      },
      "the progress line of the wait"));
  const std::optional<int> pid = session.programPid();
  ASSERT_TRUE(pid);
  ASSERT_EQ(kill(*pid, GetParam().signal), 0);
  // The shell takes the terminal back once the program has gone; after SIGINT it gives up
  // the rest of the command line, "[exit N]" included.
  ASSERT_TRUE(session.waitUntil([&] { return kill(*pid, 0) != 0; }, "the end of the program",
                                std::chrono::seconds(30)));
  ASSERT_TRUE(session.waitUntil([&] { return session.cursor().column == 3; }, "the prompt"));
  std::vector<std::string> aboutTheJob;
  for (const std::string& line : session.joinedScreen())
    if (line.find("vellotagger: LPT1: " + job) != std::string::npos) aboutTheJob.push_back(line);
  EXPECT_EQ(aboutTheJob, std::vector<std::string>{stoppedAndCancelled(job)})
      << session.screenDump();
  EXPECT_EQ(test::lastJobEndState("vt-default"), "canceled");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalDuringAJob, testing::ValuesIn(EndingSignals),
                         signalName);

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalDuringTheWait, testing::ValuesIn(EndingSignals),
                         signalName);

}  // namespace
}  // namespace vt::e2e
