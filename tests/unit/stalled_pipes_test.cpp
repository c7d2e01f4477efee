// SPDX-License-Identifier: MIT
// FIFOs whose partner opens them and then falls silent: each step gives up after a while
// with a result code instead of blocking the program for ever.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "core/stall_limit.h"
#include "platform/posix/posix_files.h"
#include "platform/printers/pages_module.h"
#include "platform/printers/printer_targets.h"
#include "support/child_process.h"
#include "support/pseudo_terminal.h"

namespace vt {
namespace {

constexpr int NotReady = 152;
constexpr int WriteFault = 160;
// The steps give up as they would after the real limit, without the wait.
constexpr StallLimit ShortLimit{100};

// A FIFO in a directory of its own, held open at the other end by the test, which never
// reads or writes it unless a test says so.
struct StalledFifo : ::testing::Test {
  StalledFifo() {
    char pattern[] = "/tmp/vellotagger-stall.XXXXXX";
    dir = ::mkdtemp(pattern);
    path = dir + "/fifo";
    EXPECT_EQ(::mkfifo(path.c_str(), 0666), 0);
    // Read and write: the FIFO has a partner at both ends and never reports its end.
    partner = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    EXPECT_GE(partner, 0);
  }
  ~StalledFifo() override {
    ::close(partner);
    std::system(("rm -rf '" + dir + "'").c_str());
  }
  // Fills the FIFO's buffer, so no writer can add a byte.
  void fill() const {
    const std::string block(4096, 'F');
    while (::write(partner, block.data(), block.size()) > 0) {
    }
  }

  std::string dir;
  std::string path;
  int partner = -1;
};

struct StalledPrinter : StalledFifo, ::testing::WithParamInterface<bool> {};

TEST_P(StalledPrinter, FailsWithAWriteFault) {
  const bool device = GetParam();
  auto target = device ? makeDevicePrinter(path, ShortLimit) : makeFilePrinter(path, ShortLimit);
  ASSERT_EQ(target->open(JobFormat{}), 0);
  Status failure;
  // Far more than the FIFO holds: the writes must stop somewhere.
  for (int n = 0; n < 1000 && failure.ok(); ++n) failure = target->write(std::string(400, 'P'));
  if (failure.ok()) failure = target->close();
  EXPECT_EQ(failure.code, WriteFault);
  target->abandon();
}

// Whether the process waits in poll on one descriptor, by the system call /proc shows it in.
bool waitsInPoll(pid_t pid) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  unsigned long descriptors = 0;
  unsigned long count = 0;
  call >> number >> std::hex >> descriptors >> count;
#ifdef SYS_poll
  if (number == SYS_poll) return count == 1;
#endif
  return number == SYS_ppoll && count == 1;
}

// How many bytes the partner can read off the FIFO now.
std::size_t drain(int partner) {
  std::size_t taken = 0;
  char buffer[4096];
  for (ssize_t n; (n = ::read(partner, buffer, sizeof buffer)) > 0;)
    taken += static_cast<std::size_t>(n);
  return taken;
}

// A job in a process of its own, ended when the test is.
struct JobProcess {
  ~JobProcess() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  pid_t pid = -1;
};

// The room a printer makes may come to light only once the limit is up: a driver that makes
// room without waking the writer (a pseudo-terminal's) shows it only to poll's last look at
// its deadline, and so does a machine too busy to run the program in time. Here the job is
// stopped while it waits and the room made while it cannot see it. The job ends then, as the
// limit says: sending into that room would start the limit over for a printer that took
// nothing for all of it, and let it hold the job twice as long.
TEST_P(StalledPrinter, RoomThatComesToLightAfterTheLimitEndsTheJob) {
  constexpr StallLimit Limit{1000};  // time enough to stop the job while it waits
  const bool device = GetParam();
  JobProcess job;
  job.pid = ::fork();
  if (job.pid == 0) {
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(10);
    auto target = device ? makeDevicePrinter(path, Limit) : makeFilePrinter(path, Limit);
    Status failure = target->open(JobFormat{});
    // Far more than the FIFO holds.
    for (int n = 0; n < 100000 && failure.ok(); ++n) failure = target->write(std::string(400, 'P'));
    target->abandon();
    ::_exit(failure.code);
  }
  ASSERT_GT(job.pid, 0);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!waitsInPoll(job.pid) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(::kill(job.pid, SIGSTOP), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(job.pid, &status, WUNTRACED), job.pid);
  ASSERT_TRUE(WIFSTOPPED(status)) << "the job ended before it waited for the printer";
  // Its wait's deadline passes while it is stopped.
  std::this_thread::sleep_for(std::chrono::milliseconds(Limit.milliseconds + 100));
  ASSERT_GT(drain(partner), 0u);
  ASSERT_EQ(::kill(job.pid, SIGCONT), 0);
  ASSERT_EQ(::waitpid(job.pid, &status, 0), job.pid);
  job.pid = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == WriteFault) << status;
  EXPECT_EQ(drain(partner), 0u) << "bytes sent once the limit was up";
}

INSTANTIATE_TEST_SUITE_P(Targets, StalledPrinter, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Device" : "File"; });

// A printer on a terminal line that stops taking data, as a serial label printer with nothing
// reading: here a pseudo-terminal whose other end is never read.
TEST(StalledDevice, FailsWithAWriteFault) {
  test::PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  constexpr unsigned HangSeconds = 5;  // far beyond the limit: the write blocked for good
  const int result = test::runInChild(
      [&terminal] {
        auto target = makeDevicePrinter(terminal.path(), ShortLimit);
        if (const int opened = target->open(JobFormat{}).code) return opened;
        const std::string line = std::string(400, 'P') + "\r\n";
        Status failure;
        // Far more than the line holds.
        for (int n = 0; n < 5000 && failure.ok(); ++n) failure = target->write(line);
        if (failure.ok()) failure = target->close();
        target->abandon();
        return failure.code;
      },
      std::nullopt, HangSeconds);
  EXPECT_EQ(result, WriteFault) << (result == 128 + SIGALRM ? "the write hung" : "");
}

// A save into a terminal line that takes nothing more is written in place and given up too.
TEST(StalledDevice, ASaveIntoItReportsNotReady) {
  test::PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ready());
  ASSERT_TRUE(terminal.fill());
  const int result = test::runInChild(
      [&terminal] {
        auto layer = makeSystemFileLayer(ShortLimit);
        auto file = layer->newTextFile();
        file->bind(terminal.path());
        file->create();
        if (const int created = file->takeResult()) return created;
        file->write("line\r\n");
        file->close();
        return file->takeResult();
      },
      std::nullopt, 5);
  EXPECT_EQ(result, NotReady) << (result == 128 + SIGALRM ? "the save hung" : "");
}

// A pdf: file is made in the pages module, which has copies of its own of the platform's
// code: the limit reaches it in the settings the module is made with. Were it the default, the
// job would still wait when the alarm ends it.
TEST_F(StalledFifo, APdfFileGivesUpAfterTheLimitItsModuleIsMadeWith) {
  fill();
  constexpr unsigned HangSeconds = 5;  // half the default limit
  const int result = test::runInChild(
      [this] {
        ModuleSettings settings;
        settings.stallLimit = ShortLimit;
        const std::unique_ptr<PagesModule> pages(vellotagger_pages_module(settings));
        auto target = pages->pdfFile(path);
        if (const int opened = target->open({JobFormat::Kind::Pdf, A4Paper}).code) return opened;
        Status failure;
        for (int n = 0; n < 1000 && failure.ok(); ++n)
          failure = target->write(std::string(400, 'P'));
        if (failure.ok()) failure = target->close();
        target->abandon();
        return failure.code;
      },
      std::nullopt, HangSeconds);
  EXPECT_EQ(result, WriteFault) << (result == 128 + SIGALRM ? "the default limit held" : "");
}

TEST_F(StalledFifo, ALoadKeepsWhatCameAndReportsNotReady) {
  ASSERT_EQ(::write(partner, "ab\r\n", 4), 4);
  auto layer = makeSystemFileLayer(ShortLimit);
  auto file = layer->newTextFile();
  file->bind(path);
  file->openForReading();
  ASSERT_EQ(file->takeResult(), 0);
  std::string read;
  for (int byte = file->readByte(); byte >= 0; byte = file->readByte())
    read.push_back(static_cast<char>(byte));
  EXPECT_EQ(read, "ab\r\n");
  file->close();
  EXPECT_EQ(file->takeResult(), NotReady);
}

TEST_F(StalledFifo, ASaveIntoAFullFifoReportsNotReady) {
  fill();
  auto layer = makeSystemFileLayer(ShortLimit);
  auto file = layer->newTextFile();
  file->bind(path);
  file->create();
  ASSERT_EQ(file->takeResult(), 0);
  file->write("line\r\n");
  file->close();
  EXPECT_EQ(file->takeResult(), NotReady);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "written in place, never replaced";
}

}  // namespace
}  // namespace vt
