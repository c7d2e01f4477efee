// SPDX-License-Identifier: MIT
// A long print on the full screen, to a printer that takes its time: the row being printed on
// the detail row, Esc to stop the run, and the keys typed meanwhile carried out after it.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "e2e/main_screen_places.h"
#include "e2e/slow_printer.h"
#include "e2e/test_files.h"
#include "e2e/tmux_session.h"
#include "support/file_contents.h"
#include "support/private_cups.h"

namespace vt::e2e {
namespace {

using test::OwnScheduler;
using test::PrivateCups;

// A row of five empty label lines in `columns` cells, as the printer gets it.
std::string emptyRow(int columns) {
  const std::string line(static_cast<std::size_t>(36 * columns), ' ');
  return line + "\r\n" + line + "\r\n" + line + "\r\n" + line + "\r\n" + line + "\n\r\n";
}

// Whether bytes are whole rows, and how many.
testing::AssertionResult wholeRows(const std::string& bytes, const std::string& row) {
  if (bytes.size() % row.size() != 0)
    return testing::AssertionFailure() << bytes.size() << " bytes are no whole number of rows";
  for (std::size_t at = 0; at < bytes.size(); at += row.size())
    if (bytes.compare(at, row.size(), row) != 0)
      return testing::AssertionFailure() << "row " << at / row.size() + 1 << " differs";
  return testing::AssertionSuccess() << bytes.size() / row.size() << " rows";
}

// A setting entered as a user does: its key, then the value once the field shows the cursor.
void enterSetting(TmuxSession& session, const std::string& key, const std::string& value) {
  const int row = key == "6" ? 11 : 13;
  session.sendLiteral(key);
  ASSERT_TRUE(session.waitForCursor(26, row, true));
  session.sendLiteral(value);
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitForRow(row, "[" + value));
}

// The row number the progress shows, 0 while it shows none.
int shownRow(const TmuxSession& session) {
  const std::string row = session.row(DetailRow);
  const std::size_t at = row.find("Printing row ");
  return at == std::string::npos ? 0 : std::stoi(row.substr(at + 13));
}

testing::AssertionResult progressGone(const TmuxSession& session) {
  return session.waitUntil([&] { return shownRow(session) == 0; }, "the progress cleared");
}

struct SlowRun {
  explicit SlowRun(int rows, const std::string& arguments = "",
                   const std::string& waitText = "Status:")
      : rowCount(rows),
        printer(directory.path() + "/printer", emptyRow(1).size()),
        session(80, 25, {"VELLOTAGGER_LPT1=" + directory.path() + "/printer"}) {
    session.startProgram(arguments, waitText);
    enterSetting(session, "8", std::to_string(rows));
  }
  // "P", and the progress shown.
  testing::AssertionResult startPrinting() {
    session.sendLiteral("P");
    return session.waitForRow(DetailRow, " of " + std::to_string(rowCount) + ". Esc cancels.");
  }
  // Once the program has closed the printer: every row of the run whole.
  testing::AssertionResult everyRowReceived() {
    const std::string received = printer.received();
    if (received.size() != static_cast<std::size_t>(rowCount) * emptyRow(1).size())
      return testing::AssertionFailure() << received.size() << " bytes received";
    return wholeRows(received, emptyRow(1));
  }

  int rowCount;
  TemporaryDirectory directory;
  SlowPrinter printer;
  TmuxSession session;
};

TEST(PrintProgressOnTheScreen, ShowsTheRowAndKeysTypedMeanwhileAreCarriedOutAfter) {
  SlowRun run(2000);
  TmuxSession& session = run.session;
  ASSERT_TRUE(run.startPrinting());
  const int first = shownRow(session);
  EXPECT_GT(first, 0);

  session.sendLiteral("1abc");
  session.sendKeys("Enter");
  // The run goes on and the keys wait for it.
  ASSERT_TRUE(session.waitUntil([&] { return shownRow(session) > first; }, "a later row shown"));
  EXPECT_EQ(session.row(FirstLineRow).find("abc"), std::string::npos) << session.screenDump();

  run.printer.hurry();
  EXPECT_TRUE(session.waitForRow(FirstLineRow, "Message line 1:    [abc"));
  EXPECT_TRUE(progressGone(session));
  EXPECT_EQ(session.row(MessageRow).find("Printing"), std::string::npos);
  EXPECT_TRUE(run.everyRowReceived());
  quit(session);
}

TEST(PrintProgressOnTheScreen, EscStopsTheRunAtARowAndTheProgramGoesOn) {
  SlowRun run(99999);
  TmuxSession& session = run.session;
  ASSERT_TRUE(run.startPrinting());
  session.sendKeys("Escape");
  EXPECT_TRUE(session.waitForRow(MessageRow, "Printing cancelled."));
  EXPECT_TRUE(progressGone(session));

  run.printer.hurry();
  const std::string received = run.printer.received();
  EXPECT_TRUE(wholeRows(received, emptyRow(1)));
  EXPECT_LT(received.size(), 99999 * emptyRow(1).size());

  session.sendLiteral("1abc");
  session.sendKeys("Enter");
  EXPECT_TRUE(session.waitForRow(FirstLineRow, "Message line 1:    [abc"));
  quit(session);
}

// A file error shown before the run stands on the detail row again once the progress is gone.
TEST(PrintProgressOnTheScreen, TheDetailRowGetsBackTheTextTheProgressCovered) {
  SlowRun run(2000, "missing.txt", "Error code 2");
  TmuxSession& session = run.session;
  const std::string report = "*** No such filename in directory. ***";
  ASSERT_TRUE(session.waitForRow(DetailRow, report));
  ASSERT_TRUE(run.startPrinting());
  run.printer.hurry();
  EXPECT_TRUE(progressGone(session));
  EXPECT_TRUE(session.waitForRow(DetailRow, report));
  EXPECT_EQ(session.cells()[DetailRow - 1][10].foreground, 13) << "light magenta, as it was";
  EXPECT_TRUE(run.everyRowReceived());
  quit(session);
}

// The keys of the line-1 edit, then Esc: the run goes on, and afterwards the edit opens, takes
// "abc" and is abandoned by the Esc.
TEST(PrintProgressOnTheScreen, AnEscTypedAfterOtherKeysIsCarriedOutAfterTheRun) {
  SlowRun run(2000);
  TmuxSession& session = run.session;
  ASSERT_TRUE(run.startPrinting());
  session.sendLiteral("1abc");
  session.sendKeys("Escape");
  // Three later rows shown: the program looked at the keyboard twice since, so it has read the
  // keys and told the Esc from an Alt combination while the run went on.
  for (int n = 0, shown = shownRow(session); n < 3; ++n, shown = shownRow(session)) {
    ASSERT_TRUE(session.waitUntil(
        [&] { return shownRow(session) > shown || contains(session.row(MessageRow), "Printing"); },
        "a later row shown"));
    ASSERT_FALSE(contains(session.row(MessageRow), "Printing cancelled."));
  }

  run.printer.hurry();
  // The first screen after the run shows where its keys led: the edit abandoned, the command
  // loop waiting with the cursor hidden.
  EXPECT_TRUE(session.waitUntil(
      [&] {
        return shownRow(session) == 0 && contains(session.row(FirstLineRow), field(1, "")) &&
               !session.cursor().visible;
      },
      "the line-1 edit abandoned after the run"))
      << session.screenDump();
  EXPECT_FALSE(contains(session.row(MessageRow), "Printing cancelled.")) << session.screenDump();
  EXPECT_TRUE(run.everyRowReceived());
  // Back at the command loop: the next keys edit line 2, not line 1.
  session.sendLiteral("2xyz");
  session.sendKeys("Enter");
  EXPECT_TRUE(session.waitForRow(FirstLineRow + 1, field(2, "xyz")));
  EXPECT_TRUE(contains(session.row(FirstLineRow), field(1, ""))) << session.row(FirstLineRow);
  quit(session);
}

// A printer that takes the connection and never answers, with a limit of an hour: Esc gives
// the wait of the check up at once, instead of leaving the screen still for the hour, and the
// program goes on.
TEST(PrintProgressOnTheScreen, EscGivesUpTheWaitForAPrinterThatDoesNotAnswer) {
  const int listener = test::silentListener();
  ASSERT_GE(listener, 0);
  TmuxSession session(
      80, 25,
      {"VELLOTAGGER_LPT1=ipp://127.0.0.1:" + std::to_string(test::portOf(listener)) + "/ipp/print",
       "VELLOTAGGER_TIMEOUT=3600"});
  session.startProgram();
  session.sendLiteral("T");
  // The listener becomes readable once the check's connection waits in its queue.
  pollfd connected{listener, POLLIN, 0};
  ASSERT_EQ(poll(&connected, 1, 10000), 1) << "the check never connected";
  session.sendKeys("Escape");
  EXPECT_TRUE(session.waitForRow(MessageRow, "Printing cancelled."));
  session.sendLiteral("1abc");
  session.sendKeys("Enter");
  EXPECT_TRUE(session.waitForRow(FirstLineRow, "Message line 1:    [abc"));
  session.sendLiteral("Q");
  EXPECT_EQ(session.waitForExit(), 0);
  close(listener);
}

// The scheduler, a test's own, is stopped while Esc is typed, so that the job is surely still
// streaming when the key comes; a whole sheet reaches it in well under a second.
TEST(PrintProgressOnCups, EscCancelsTheJob) {
  if (const std::string missing = PrivateCups::missing(); !missing.empty()) GTEST_SKIP() << missing;
  OwnScheduler scheduler;
  ASSERT_TRUE(scheduler.started());
  cupsSetServer(scheduler.socket().c_str());
  TmuxSession session(80, 25,
                      {"VELLOTAGGER_LPT1=cups:vt-default", "CUPS_SERVER=" + scheduler.socket()});
  session.startProgram();
  enterSetting(session, "6", "9");
  enterSetting(session, "8", "99999");

  session.sendLiteral("P");
  ASSERT_TRUE(waitUntil([] { return test::hasUnfinishedJob("vt-default"); }));
  ASSERT_EQ(kill(scheduler.pid(), SIGSTOP), 0);
  session.sendKeys("Escape");
  ASSERT_EQ(kill(scheduler.pid(), SIGCONT), 0);

  EXPECT_TRUE(session.waitForRow(MessageRow, "Printing cancelled.", std::chrono::seconds(30)));
  EXPECT_EQ(test::lastJobEndState("vt-default"), "canceled");
  EXPECT_TRUE(
      wholeRows(test::contents(scheduler.directory() + "/out/vt-default.prn"), emptyRow(9)));
  quit(session);
}

}  // namespace
}  // namespace vt::e2e
