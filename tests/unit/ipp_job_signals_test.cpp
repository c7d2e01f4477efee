// SPDX-License-Identifier: MIT
// An ending signal that comes while the scheduler confirms it has the whole document: the
// job is given up and cancelled like one cut off while streaming, not left to print after
// the program has ended by the signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <cups/cups.h>

#include "platform/printers/cups/cups_printers.h"
#include "support/child_process.h"
#include "support/private_cups.h"
#include "support/process_state.h"

namespace vt::test {
namespace {

// In a child process, which the signal ends: the job is sent whole, and SIGTERM comes while
// the stopped scheduler keeps its answer back.
int sendWithASignalDuringTheLastAnswer(const OwnScheduler& scheduler) {
  cupsSetServer(scheduler.socket().c_str());
  std::unique_ptr<PrinterTarget> target = makeCupsPrinter("vt-default", false, DefaultStallLimit);
  if (!target->open(JobFormat{}).ok()) return 90;
  if (!target->write("ACME LTD\r\n").ok()) return 91;
  if (::kill(scheduler.pid(), SIGSTOP) != 0) return 92;
  // Started once the job holds the ending signals, so that this thread holds them too. It
  // signals once the job waits for the scheduler's answer.
  std::thread signaller([&] {
    const pid_t self = ::getpid();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!sleepsInPoll(self, self) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::kill(self, SIGTERM);
    ::kill(scheduler.pid(), SIGCONT);
  });
  const bool closed = target->close().ok();
  signaller.join();
  if (!closed) target->abandon();
  return closed ? 0 : 1;  // the held signal normally ends the child before this
}

TEST(IppJobSignals, ASignalWhileTheDocumentIsConfirmedCancelsTheJob) {
  if (const std::string missing = PrivateCups::missing(); !missing.empty()) GTEST_SKIP() << missing;
  OwnScheduler scheduler;
  ASSERT_TRUE(scheduler.started());
  // The backend blocks opening its capture, a FIFO nobody reads: a job handed over stays
  // processing, so that only a cancel ends it before it prints.
  ASSERT_EQ(::mkfifo((scheduler.directory() + "/out/vt-default.prn").c_str(), 0600), 0);
  const int status = runInChild([&] { return sendWithASignalDuringTheLastAnswer(scheduler); });
  ::kill(scheduler.pid(), SIGCONT);  // whatever became of the child
  EXPECT_EQ(status, 128 + SIGTERM);
  std::string state;
  std::thread asking([&] {
    cupsSetServer(scheduler.socket().c_str());
    state = lastJobEndState("vt-default");
  });
  asking.join();
  EXPECT_EQ(state, "canceled");
}

}  // namespace
}  // namespace vt::test
