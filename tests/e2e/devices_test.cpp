// SPDX-License-Identifier: MIT
// Printer devices, file targets and message files as the real program meets them: a terminal
// line as the printer (a pseudo-terminal), several jobs on one file, users without rights.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/main_screen_places.h"
#include "e2e/test_files.h"
#include "e2e/tmux_session.h"
#include "support/file_contents.h"
#include "support/pseudo_terminal.h"

namespace vt::e2e {
namespace {

const std::string LabelFile = "ACME LTD\r\n  12 MAIN  ST\r\n\r\nSPRINGFIELD\r\nUSA\r\n";
const std::string X34(34, 'X');
const std::string TestLabel =
    X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\n\r\n";

// How many of the jobs have path open, by /proc/PID/fd: while the test holds the file's lock,
// a job that has it open is waiting for its turn.
int jobsWithFileOpen(const std::vector<std::unique_ptr<BatchProcess>>& jobs,
                     const std::string& path) {
  // Until its exec a job is a copy of the test, with the test's own descriptors of the file.
  const std::filesystem::path program = std::filesystem::canonical(VELLOTAGGER_BINARY);
  int open = 0;
  for (const auto& job : jobs) {
    std::error_code error;
    const std::string process = "/proc/" + std::to_string(job->pid());
    if (std::filesystem::read_symlink(process + "/exe", error) != program) continue;
    const std::string fds = process + "/fd";
    for (const auto& fd : std::filesystem::directory_iterator(fds, error))
      if (std::filesystem::read_symlink(fd.path(), error) == path) {
        ++open;
        break;
      }
  }
  return open;
}

// A temporary directory with the message file labels.txt in it.
struct Devices : ::testing::Test {
  Devices() {
    char pattern[] = "/tmp/vellotagger-e2e-devices.XXXXXX";
    dir = mkdtemp(pattern);
    labels = dir + "/labels.txt";
    std::ofstream(labels, std::ios::binary) << LabelFile;
  }
  ~Devices() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  std::string dir;
  std::string labels;
};

// The one run that keeps the real limit of 10 seconds, named since the runs' own is 1 second,
// too short to tell the limit from twice the limit. The line takes the first rows, then
// nothing: the job is given up 10 seconds after the line last took a byte. The pseudo-terminal
// makes room without waking its writer, which sees it only as its wait ends; were that room
// taken, the limit would start over and the job end after 20 seconds.
TEST_F(Devices, ALineThatStopsTakingDataFailsTheJobWithAWriteFault) {
  test::PseudoTerminal line;  // its other end is never read
  ASSERT_TRUE(line.ready());
  const auto start = std::chrono::steady_clock::now();
  const BatchOutcome result =
      runBatchProcess({"--print", labels, "--columns", "9", "--rows", "99999"}, dir,
                      {{"VELLOTAGGER_LPT1", line.path()}, {"VELLOTAGGER_TIMEOUT", "10"}});
  const auto taken = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.exitCode, 5) << "-1: still blocked after a minute";
  EXPECT_EQ(result.errors, "vellotagger: LPT1: I/O error 160: Error in writing to disk\n");
  // Bounds far from the run's own time, to tell the limit from twice the limit.
  EXPECT_GE(taken, std::chrono::seconds(10)) << "the limit is 10 seconds";
  EXPECT_LT(taken, std::chrono::seconds(15)) << "the limit started over";
}

TEST_F(Devices, ATerminalLineGetsTheTestLabelByteForByteAndItsSettingsBack) {
  test::PseudoTerminal line;
  ASSERT_TRUE(line.ready());
  const struct termios before = line.settings();
  const BatchOutcome result = runBatchProcess({"--test"}, dir, {{"VELLOTAGGER_LPT1", line.path()}});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(line.drain(), TestLabel) << "181 bytes, not 187";
  const struct termios after = line.settings();
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

// A signal that ends the program while a job prints on a terminal line (a serial printer)
// leaves the line's settings as the job found them, from a script and on the full screen.
// The line takes nothing (the printer said XOFF), so the job is surely under way when the
// signal comes: it is sent once the job has made the line raw.
struct SignalCase {
  int signal;
  const char* name;
};

std::string signalName(const testing::TestParamInfo<SignalCase>& signal) {
  return signal.param.name;
}

class EndingSignalOnATerminalLine : public Devices, public testing::WithParamInterface<SignalCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(line.ready());
    before = line.settings();
    ASSERT_TRUE(before.c_oflag & OPOST) << "a fresh line processes its output";
    ASSERT_TRUE(line.stopTakingData());
  }
  // The job has made the line raw; then the signal.
  void signalDuringTheJob(int pid) {
    ASSERT_TRUE(waitUntil([this] { return (line.settings().c_oflag & OPOST) == 0; }))
        << "the job never made the line raw";
    ASSERT_EQ(kill(pid, GetParam().signal), 0);
  }
  void expectTheLineAsFound() {
    const struct termios after = line.settings();
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
  }

  test::PseudoTerminal line;
  struct termios before {};
  // Far beyond the test's own time: the stall does not end the job first.
  const std::string limit = "60";
};

TEST_P(EndingSignalOnATerminalLine, FromAScript) {
  BatchProcess program({"--print", labels}, dir,
                       {{"VELLOTAGGER_LPT1", line.path()}, {"VELLOTAGGER_TIMEOUT", limit}});
  signalDuringTheJob(program.pid());
  EXPECT_EQ(program.wait().endSignal, GetParam().signal);
  expectTheLineAsFound();
}

TEST_P(EndingSignalOnATerminalLine, OnTheFullScreen) {
  TmuxSession session(80, 25, {"VELLOTAGGER_LPT1=" + line.path(), "VELLOTAGGER_TIMEOUT=" + limit});
  session.startProgram();
  const std::optional<int> pid = session.programPid();
  ASSERT_TRUE(pid);
  session.sendLiteral("P");
  signalDuringTheJob(*pid);
  EXPECT_EQ(session.waitForExit(std::chrono::seconds(30)), 128 + GetParam().signal);
  expectTheLineAsFound();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalOnATerminalLine,
                         testing::Values(SignalCase{SIGTERM, "TERM"}, SignalCase{SIGHUP, "HUP"},
                                         SignalCase{SIGINT, "INT"}),
                         signalName);

// As a user with some rights to the printer, a pseudo-terminal of root's.
TEST_F(Devices, PermissionsDecideBetweenPrintingAndAccessDenied) {
  const std::optional<test::TestUser> user = test::secondUser();
  if (!user) GTEST_SKIP() << "needs root to run the program as a second user";
  const struct {
    mode_t mode;
    int exitCode;
    const char* errors;
  } cases[] = {
      {0222, 0, ""},
      {0600, 5, "vellotagger: LPT1: I/O error 5: File access denied for intended operation\n"},
  };
  // The build may lie in a folder the user cannot enter (root's home): a copy it can run.
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  const std::string program = dir + "/vellotagger";
  std::filesystem::copy_file(VELLOTAGGER_BINARY, program);
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode);
    test::PseudoTerminal line;
    ASSERT_TRUE(line.ready());
    ASSERT_EQ(chown(line.path().c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(line.path().c_str(), c.mode), 0);
    const BatchOutcome result =
        runBatchProcess({"--test"}, dir, {{"VELLOTAGGER_LPT1", line.path()}}, user, program);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(line.drain(), c.exitCode == 0 ? TestLabel : "");
  }
}

// Batch jobs that print into one file target at once: each job's sheet stays whole.
TEST_F(Devices, JobsOnOneFileTargetFollowOneAnotherWhole) {
  constexpr int Jobs = 4;
  const std::vector<std::string> layout = {"--columns", "9", "--rows", "2000"};
  // Each job has its own first line, and its sheet as it prints alone.
  std::vector<std::vector<std::string>> arguments;
  std::vector<std::string> sheets;
  for (int job = 1; job <= Jobs; ++job) {
    const std::string file = dir + "/job" + std::to_string(job) + ".txt";
    std::ofstream(file, std::ios::binary) << "JOB " << job << "\r\n" << LabelFile;
    arguments.push_back({"--print", file});
    arguments.back().insert(arguments.back().end(), layout.begin(), layout.end());
    const std::string alone = dir + "/alone.prn";
    std::remove(alone.c_str());
    ASSERT_EQ(
        runBatchProcess(arguments.back(), dir, {{"VELLOTAGGER_LPT1", "file:" + alone}}).exitCode,
        0);
    sheets.push_back(test::contents(alone));
  }

  // The test holds the file's lock first, so every job is under way before any may write.
  const std::string shared = dir + "/shared.prn";
  const int holder = open(shared.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  std::vector<std::unique_ptr<BatchProcess>> running;
  for (const auto& words : arguments)
    running.push_back(std::make_unique<BatchProcess>(
        words, dir, std::map<std::string, std::string>{{"VELLOTAGGER_LPT1", "file:" + shared}}));
  const auto anyEnded = [&running] {
    for (auto& job : running)
      if (job->ended()) return true;
    return false;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (jobsWithFileOpen(running, shared) < Jobs && !anyEnded() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(anyEnded()) << "a job printed while another held the file";
  EXPECT_EQ(jobsWithFileOpen(running, shared), Jobs);
  EXPECT_EQ(test::contents(shared), "") << "written while another held the file";
  close(holder);

  for (auto& job : running) {
    const BatchOutcome result = job->wait();
    EXPECT_EQ(result.exitCode, 0) << result.errors;
  }
  // The file is the four sheets one after another, in whatever order the jobs went.
  const std::string printed = test::contents(shared);
  std::vector<bool> found(Jobs, false);
  std::size_t at = 0;
  for (int n = 0; n < Jobs; ++n) {
    int next = -1;
    for (int job = 0; job < Jobs; ++job)
      if (!found[job] && printed.compare(at, sheets[job].size(), sheets[job]) == 0) next = job;
    ASSERT_GE(next, 0) << "no whole sheet at byte " << at << " of " << printed.size();
    found[next] = true;
    at += sheets[next].size();
  }
  EXPECT_EQ(at, printed.size());
}

// The shared-labels folder: a file every user may write, in a folder of root's that the
// user may not add to. "S" on the full screen writes it in place.
TEST_F(Devices, SavingIntoRootsFolderWritesTheSharedFileInPlace) {
  const std::optional<test::TestUser> user = test::secondUser();
  if (!user) GTEST_SKIP() << "needs root to run the program as a second user";
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  const std::string shared = dir + "/labels.txt";  // short enough to type into the prompt
  ASSERT_EQ(chmod(shared.c_str(), 0666), 0);
  struct stat before {};
  ASSERT_EQ(stat(shared.c_str(), &before), 0);

  TmuxSession session(80, 25);
  session.typeCommand("setpriv --reuid=" + std::to_string(user->uid) +
                      " --regid=" + std::to_string(user->gid) + " --clear-groups " +
                      shellQuote(VELLOTAGGER_BINARY) + "; echo \"[exit $?]\"");
  ASSERT_TRUE(session.waitFor("Status:"));
  session.sendLiteral("1");
  session.sendLiteral("new");
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitFor("[new "));
  session.sendLiteral("s");
  ASSERT_TRUE(session.waitFor("Enter pathname: ["));
  session.sendLiteral(shared);
  session.sendKeys("Enter");
  // The save is over once its prompt has left the message row: emptied, or the report.
  ASSERT_TRUE(session.waitUntil(
      [&] { return session.row(MessageRow).find("Enter pathname") == std::string::npos; },
      "the prompt to leave the message row"));
  EXPECT_EQ(session.row(MessageRow).find("Error code"), std::string::npos)
      << session.row(MessageRow) << "\n"
      << session.row(MessageRow + 1);
  EXPECT_EQ(test::contents(shared), "new\r\n\r\n\r\n\r\n\r\n");
  session.sendLiteral("q");
  EXPECT_EQ(session.waitForExit(), 0);
  struct stat after {};
  ASSERT_EQ(stat(shared.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";
  EXPECT_EQ(after.st_uid, 0u) << "still root's";
}

// A load that fails once the file is open empties the lines: the fields show it, so "P" cannot
// print blank labels under an address on the screen.
TEST_F(Devices, AFailedLoadShowsTheLinesItLeft) {
  TmuxSession session(80, 25);
  session.startProgram(shellQuote(labels), "[ACME LTD");
  session.sendLiteral("L");
  ASSERT_TRUE(session.waitFor("Enter pathname: ["));
  session.sendKeys("C-e");                // the prompt starts from the last name: erase it
  session.sendLiteral("/proc/self/mem");  // opens, but its first byte cannot be read
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitForRow(MessageRow, "Error code 162"));
  EXPECT_TRUE(session.waitForRow(MessageRow + 1, "*** General hardware failure. ***"));
  // Drawn before the report, so already there.
  for (int n = 1; n <= 5; ++n) {
    EXPECT_NE(
        session.row(FirstLineRow + n - 1)
            .find("Message line " + std::to_string(n) + ":    [" + std::string(34, ' ') + "]"),
        std::string::npos)
        << session.row(FirstLineRow + n - 1);
  }
  session.sendLiteral("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

}  // namespace
}  // namespace vt::e2e
