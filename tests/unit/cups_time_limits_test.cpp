// SPDX-License-Identifier: MIT
// A CUPS server or IPP printer that stops answering: every step gives up after the stall
// limit, a check says "not ready", and a job fails and is cancelled.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <cups/cups.h>

#include "commands/print_messages.h"
#include "core/stall_limit.h"
#include "platform/printers/cups/cups_printers.h"
#include "printing/printer_check.h"
#include "support/memory_printers.h"
#include "support/private_cups.h"
#include "support/status_printing.h"
#include "support/web_server.h"

namespace vt::test {
namespace {

// The steps give up as they would after the real limit, without the wait.
constexpr StallLimit ShortLimit{300};

// A server on the loopback that takes every connection and never says a word.
class SilentServer {
 public:
  SilentServer() : listener_(silentListener()), port_(portOf(listener_)) {
    accepting_ = std::thread([this] {
      for (int client; (client = accept(listener_, nullptr, nullptr)) >= 0;) {
        clients_.push_back(client);
        ++connections_;
      }
    });
  }
  ~SilentServer() {
    shutdown(listener_, SHUT_RDWR);
    accepting_.join();
    close(listener_);
    for (int client : clients_) close(client);
  }
  int port() const { return port_; }
  int connections() const { return connections_; }

 private:
  int listener_;
  int port_;
  std::thread accepting_;
  std::vector<int> clients_;
  std::atomic<int> connections_ = 0;
};

// libcups keeps its server per thread; each run gets a thread of its own talking to server.
template <typename Steps>
void withCupsServer(const std::string& server, Steps steps) {
  std::thread thread([&] {
    cupsSetServer(server.c_str());
    steps();
  });
  thread.join();
}

// The check asks the printer once: a printer that has just taken the whole limit not to
// answer is not asked again at once, so the second question of the check and the job do not
// wait as long again.
TEST(ServerThatNeverAnswers, TheCheckSaysNotReadyAndAJobFailsWithTheReason) {
  struct Case {
    const char* name;
    std::unique_ptr<PrinterTarget> (*make)(const std::string& host);
    const char* message;
  };
  const Case cases[] = {
      {"a named queue",
       [](const std::string&) { return makeCupsPrinter("labels", false, ShortLimit); },
       "Print not ready."},
      {"the default destination taken in unasked",
       [](const std::string&) { return makeCupsPrinter("", true, ShortLimit); },
       "There are NO printer(s) installed!"},
      {"a printer by its address",
       [](const std::string& address) {
         return makeIppPrinter("ipp://" + address + "/ipp/print", ShortLimit);
       },
       "Print not ready."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SilentServer server;
    ASSERT_GT(server.port(), 0);
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    withCupsServer(host, [&] {
      std::unique_ptr<PrinterTarget> target = c.make(host);
      MemoryPrinterPorts ports;
      ports.targets[0] = target.get();
      const PrinterCheck check = checkPrinter(ports, 0, target.get());
      EXPECT_EQ(check.passed() ? "" : checkFailureText(*check.failure, JobKind::Sheet), c.message);
      const Status opened = target->open(JobFormat{JobFormat::Kind::Pdf, LetterPaper});
      EXPECT_EQ(opened.code, 162);
      EXPECT_NE(opened.detail.find("within 0.3 seconds"), std::string::npos) << opened.detail;
      target->abandon();
    });
    EXPECT_EQ(server.connections(), 1);
  }
}

// A server that cannot be reached at all: not ready either, and the reason says what the
// system said of the connection.
TEST(ServerThatCannotBeReached, TheCheckSaysNotReadyAndWhy) {
  struct Case {
    const char* server;
    const char* reason;
  };
  const Case cases[] = {
      {"127.0.0.1:1", "connection refused by 127.0.0.1:1"},
      {"/nonexistent/cups.sock", "/nonexistent/cups.sock: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    withCupsServer(c.server, [&] {
      auto target = makeCupsPrinter("labels", false, DefaultStallLimit);
      MemoryPrinterPorts ports;
      ports.targets[0] = target.get();
      const PrinterCheck check = checkPrinter(ports, 0, target.get());
      ASSERT_FALSE(check.passed());
      EXPECT_EQ(checkFailureText(*check.failure, JobKind::Sheet), "Print not ready.");
      EXPECT_EQ(check.probe.reason, c.reason);
    });
  }
}

// A printer that answers everything, as one that is idle and takes jobs (number 7).
std::string idlePrinterAnswer() {
  return ippAnswer([](ipp_t* answer) {
    ippAddInteger(answer, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippAddBoolean(answer, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddString(answer, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr,
                 "A printer that takes its time to say so");
    ippAddInteger(answer, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", 7);
    ippAddInteger(answer, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_COMPLETED);
  });
}

// A server that answers, but a byte at a time: each exchange must be done within the limit
// however often a byte comes, so a check gives up as on a silent server, and so does each
// step of a job. A byte every 50 ms never leaves libcups' wait idle; one every 400 ms does.
TEST(ServerThatTrickles, EachExchangeIsGivenUpAtTheLimitWhateverThePace) {
  using std::chrono::milliseconds;
  enum class Step { Check, Open, Close };
  struct Case {
    const char* name;
    bool cups;  // a CUPS queue on that server, else the printer by its address
    milliseconds perByte;
    int answeredAtOnce;  // the check, then Create-Job, then the document
    Step slow;
  };
  const Case cases[] = {
      {"the check, a byte every 50 ms", false, milliseconds(50), 0, Step::Check},
      {"the check, a byte every 400 ms", false, milliseconds(400), 0, Step::Check},
      {"a queue's check", true, milliseconds(50), 0, Step::Check},
      {"the job's creation", false, milliseconds(50), 1, Step::Open},
      {"the answer to the document", false, milliseconds(50), 2, Step::Close},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CannedWebServer server(idlePrinterAnswer(), {c.perByte, c.answeredAtOnce});
    ASSERT_TRUE(server.listening());
    withCupsServer(server.address(), [&] {
      auto target = c.cups ? makeCupsPrinter("labels", false, ShortLimit)
                           : makeIppPrinter(server.ippUri("/ipp/print"), ShortLimit);
      const std::string gaveUp = "no answer from " + server.address() + " within 0.3 seconds";
      const PrinterProbe probe = target->probe();
      EXPECT_EQ(probe.ready, c.slow != Step::Check);
      if (c.slow == Step::Check) {
        EXPECT_EQ(probe.reason, gaveUp);
        return;
      }
      Status failed = target->open(JobFormat{JobFormat::Kind::Pdf, LetterPaper});
      if (c.slow == Step::Close) {
        ASSERT_EQ(failed, 0);
        ASSERT_EQ(target->write(smallPdf(LetterPaper.width, LetterPaper.height)), 0);
        failed = target->close();
      }
      EXPECT_EQ(failed.code, 160);
      EXPECT_EQ(failed.detail, gaveUp);
      target->abandon();
    });
  }
}

// Esc on the full screen: a step that waits on the other side asks whether to stop, and gives
// up once told to, long before its limit.
TEST(ServerThatNeverAnswers, AWaitThatTheUserStopsIsGivenUp) {
  for (const bool job : {false, true}) {
    SCOPED_TRACE(job ? "the job's open" : "the check");
    const SilentServer server;
    auto target = makeIppPrinter("ipp://127.0.0.1:" + std::to_string(server.port()) + "/ipp/print",
                                 StallLimit{60000});
    int asked = 0;
    target->setStopAsked([&] { return ++asked == 3; });
    if (job) {
      const Status opened = target->open(JobFormat{JobFormat::Kind::Pdf, LetterPaper});
      EXPECT_EQ(opened.code, 162);
      EXPECT_NE(opened.detail.find("the wait was given up"), std::string::npos) << opened.detail;
    } else {
      const PrinterProbe probe = target->probe();
      EXPECT_FALSE(probe.ready);
      EXPECT_EQ(probe.reason, "the wait was given up");
    }
    EXPECT_EQ(asked, 3);
    target->setStopAsked({});
  }
}

// A job on the scheduler's raw queue that goes out until the scheduler is stopped (kill
// -STOP) in the middle of it; the status of the write that failed.
Status stalledJob(PrinterTarget& target, const OwnScheduler& scheduler) {
  if (Status opened = target.open(JobFormat{}); !opened.ok()) return opened;
  const std::string line = std::string(324, 'G') + "\r\n";
  if (Status written = target.write(line); !written.ok()) return written;
  kill(scheduler.pid(), SIGSTOP);
  Status failure;
  // Far more than the socket holds: 33 MB.
  for (int n = 0; n < 100000 && failure.ok(); ++n) failure = target.write(line);
  return failure;
}

// A scheduler that stops in the middle of a long job: the job fails with a write fault
// instead of hanging, and once the scheduler goes on it finds the job cancelled.
TEST(ShortStallLimit, AJobThatStopsMovingFailsWithAWriteFaultAndIsCancelled) {
  if (const std::string missing = PrivateCups::missing(); !missing.empty()) GTEST_SKIP() << missing;
  OwnScheduler scheduler;
  ASSERT_TRUE(scheduler.started());
  withCupsServer(scheduler.socket(), [&] {
    auto target = makeCupsPrinter("vt-default", false, ShortLimit);
    const Status failure = stalledJob(*target, scheduler);
    EXPECT_EQ(failure.code, 160);
    EXPECT_NE(failure.detail.find("no answer"), std::string::npos) << failure.detail;
    kill(scheduler.pid(), SIGCONT);
    // A scheduler just woken under load may take longer than the short limit to answer: the
    // cancel is asked once it answers again (a question without a time limit).
    hasUnfinishedJob("vt-default");
    target->abandon();
    EXPECT_EQ(lastJobEndState("vt-default"), "canceled");
  });
}

// The same while the scheduler stays stopped: the cancel gets no answer either, and the job
// stays queued once the scheduler goes on. The program gave up on it, so it says so, as a
// wait that gives up on a job does.
TEST(ShortStallLimit, AJobThatCannotBeCancelledIsReportedAsOneThatMayStillPrint) {
  if (const std::string missing = PrivateCups::missing(); !missing.empty()) GTEST_SKIP() << missing;
  OwnScheduler scheduler;
  ASSERT_TRUE(scheduler.started());
  withCupsServer(scheduler.socket(), [&] {
    auto target = makeCupsPrinter("vt-default", false, ShortLimit);
    EXPECT_EQ(stalledJob(*target, scheduler).code, 160);
    target->abandon();
    kill(scheduler.pid(), SIGCONT);
    const std::string job = "job " + lastJobOf("vt-default")["job-id"];
    EXPECT_EQ(target->leftBehind(), job + " could not be cancelled (no answer from " +
                                        scheduler.socket() +
                                        " within 0.3 seconds) and may still print");
    EXPECT_TRUE(hasUnfinishedJob("vt-default")) << "the job was cancelled after all";
  });
}

}  // namespace
}  // namespace vt::test
