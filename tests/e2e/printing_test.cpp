// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/test_files.h"
#include "e2e/tmux_session.h"
#include "support/file_contents.h"

namespace vt::e2e {
namespace {

// Drives the program on an 80 by 25 terminal and checks what the test label (T) and a sheet (P)
// send to a printer and show on the message and detail rows. The two successful runs share
// printBoth, which starts the program, sends both jobs and returns the captured bytes; the others
// look for the error text instead. Each session ends through quit, so a failed print must still
// leave a program that takes keys and exits with 0.
constexpr int MessageRow = 22;
constexpr int DetailRow = 23;

const std::string X34(34, 'X');
// Four lines of 34 + 2 bytes and a last one of 34 + 3 make 4 * 36 + 37 = 181 bytes, the length
// printBoth waits for first.
const std::string TestLabel =
    X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\n\r\n";
const std::string Blank36(36, ' ');
// 4 * 38 + 39 = 191 bytes, so both jobs together are 372.
const std::string EmptySheet =
    Blank36 + "\r\n" + Blank36 + "\r\n" + Blank36 + "\r\n" + Blank36 + "\r\n" + Blank36 + "\n\r\n";

using test::contents;

// Prints the test label and, once it has reached `output`, a sheet of labels; returns what
// `output` holds when both are there.
std::string printBoth(TmuxSession& session, const std::string& output) {
  session.startProgram();
  session.sendLiteral("T");
  EXPECT_EQ(waitForBytes(output, TestLabel.size()), TestLabel) << "the test label first";
  session.sendLiteral("p");
  // The length counts from the start of the output, so the result holds the test label too.
  return waitForBytes(output, TestLabel.size() + EmptySheet.size());
}

void quit(TmuxSession& session) {
  session.sendLiteral("Q");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(Printing, TestLabelAndSheetThroughAFileTarget) {
  char pattern[] = "/tmp/vellotagger-e2e-print.XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string output = dir + "/labels.prn";
  {
    // The inner block ends the session before the directory it prints into is removed.
    TmuxSession session(80, 25, {"VELLOTAGGER_LPT1=file:" + output});
    EXPECT_EQ(printBoth(session, output), TestLabel + EmptySheet);
    EXPECT_TRUE(session.waitFor("Status:"));
    quit(session);
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(Printing, TestLabelAndSheetThroughACupsQueue) {
  const char* cupsServer = std::getenv("CUPS_SERVER");
  const char* cupsDir = std::getenv("VELLOTAGGER_TEST_CUPS_DIR");
  if (!cupsServer || !cupsDir) GTEST_SKIP() << "no private CUPS scheduler (scripts/test.sh)";
  // The process id keeps the queues and captures of test runs going on at the same time apart.
  const std::string queue = "vt-e2e-" + std::to_string(getpid());
  const std::string capture = std::string(cupsDir) + "/out/" + queue + ".prn";
  // A raw queue passes the bytes on unfiltered, which lets the capture be compared byte for byte;
  // -E after -p enables the queue and makes it accept jobs.
  ASSERT_EQ(
      std::system(("lpadmin -p " + queue + " -v capture:" + capture + " -m raw -E >/dev/null 2>&1")
                      .c_str()),
      0);
  {
    TmuxSession session(
        80, 25, {"VELLOTAGGER_LPT1=cups:" + queue, std::string("CUPS_SERVER=") + cupsServer});
    // Two jobs, each captured whole in the order they were sent.
    EXPECT_EQ(printBoth(session, capture), TestLabel + EmptySheet);
    quit(session);
  }
  std::system(("lpadmin -x " + queue + " >/dev/null 2>&1").c_str());
}

TEST(Printing, NoPrinterInstalled) {
  struct stat info {};
  if (stat("/dev/lp1", &info) == 0 || stat("/dev/lp2", &info) == 0) {
    GTEST_SKIP() << "this machine has a parallel port that LPT2 or LPT3 would reach";
  }
  for (const char* command : {"T", "P"}) {
    SCOPED_TRACE(command);
    // A new session for each command, so that the message left by T cannot pass for the answer to
    // P.
    TmuxSession session(80, 25, {"VELLOTAGGER_LPT1="});
    session.startProgram();
    session.sendLiteral(command);
    EXPECT_TRUE(session.waitFor("There are NO printer(s) installed!"));
    EXPECT_TRUE(session.waitForRow(
        DetailRow, "Set VELLOTAGGER_LPT1, or printer in [LPT1] of the settings file"));
    quit(session);
  }
}

// A printer that fails while opening: the command returns and the program goes on.
TEST(Printing, FailingPrinterReturnsToTheCommandLoop) {
  char pattern[] = "/tmp/vellotagger-e2e-print.XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string fifo = dir + "/no-reader";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  // One target lies in a directory that does not exist, the other is a FIFO nobody reads, where a
  // plain blocking open for writing would wait forever.
  for (const std::string& target : {dir + "/missing/labels.prn", fifo}) {
    SCOPED_TRACE(target);
    TmuxSession session(80, 25, {"VELLOTAGGER_LPT1=file:" + target});
    session.startProgram();
    session.sendLiteral("T");
    // The text stops before the number, so one expectation serves both targets.
    EXPECT_TRUE(session.waitForRow(MessageRow, "*** I/O error encountered. Error code "));
    EXPECT_TRUE(session.waitForOutput("\a")) << "the report rings the bell";
    // P reports the same on the same rows; its bell is what tells it happened.
    session.sendLiteral("P");
    EXPECT_TRUE(session.waitForOutput("\a", 2)) << "the second report rings the bell again";
    quit(session);
  }
  std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(Printing, UnreachableCupsServerIsNotReady) {
  TmuxSession session(80, 25,
                      {"VELLOTAGGER_LPT1=cups:LabelWriter", "CUPS_SERVER=/nonexistent/cups.sock"});
  session.startProgram();
  session.sendLiteral("T");
  EXPECT_TRUE(session.waitForRow(MessageRow, "Print not ready."));
  EXPECT_TRUE(session.waitForRow(DetailRow, "/nonexistent/cups.sock: No such file or directory"));
  quit(session);
}

}  // namespace
}  // namespace vt::e2e
