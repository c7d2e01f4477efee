// SPDX-License-Identifier: MIT
// A mistyped printer value: the check's message as before, then the variable, its value and
// what is wrong with it, on standard error and on the full screen's detail row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/main_screen_places.h"
#include "e2e/test_files.h"
#include "e2e/tmux_session.h"
#include "support/private_cups.h"

namespace vt::e2e {
namespace {

using test::PrivateCups;

// Longest part of a reason that the screen tests compare. substr stops at the end of a shorter
// text, so such a reason is compared whole.
constexpr std::size_t DetailWidth = 68;

struct Value {
  std::string value;
  std::string reason;  // after VELLOTAGGER_LPT1='VALUE':
};

// gtest builds this fixture anew for each test, so every test has its own directory and its own
// a.txt. The directory member is initialised before the constructor's body runs, which is why its
// path can be used there.
struct PrinterValues : ::testing::Test {
  PrinterValues() { test::writeFile(directory.path() + "/a.txt", "ACME LTD\n12 MAIN ST\n"); }

  // --print with only LPT1 set: no printer at all, and why.
  void expectBatchReason(const Value& c) const {
    SCOPED_TRACE(c.value);
    const BatchOutcome run = runBatchProcess({"--print", directory.path() + "/a.txt"},
                                             directory.path(), {{"VELLOTAGGER_LPT1", c.value}});
    EXPECT_EQ(run.exitCode, 4);
    // The whole of standard error is compared, so one extra line would fail the test. For the
    // value lpt1 the second line must read: vellotagger: LPT1: VELLOTAGGER_LPT1='lpt1': no such
    // device or file.
    EXPECT_EQ(run.errors,
              "vellotagger: There are NO printer(s) installed!\n"
              "vellotagger: LPT1: VELLOTAGGER_LPT1='" +
                  c.value + "': " + c.reason + "\n");
  }

  TemporaryDirectory directory;
};

TEST_F(PrinterValues, BatchNamesTheVariableAndWhatIsWrong) {
  const std::string known =
      "printer values are a device path, file:PATH, pdf:PATH, pdf:DIR/, cups:QUEUE, "
      "socket://HOST[:PORT], ipp://... or ipps://...";
  const Value cases[] = {
      {"lpt1", "no such device or file"},
      {"/nonexistent", "no such device or file"},
      {"FILE:/tmp/x", "unknown kind 'FILE:'; " + known + " (case matters)"},
      {" file:/tmp/x", "the value begins with a blank, and no device or file has that name"},
      {"http://example/x", "unknown kind 'http:'; " + known},
  };
  for (const Value& c : cases) expectBatchReason(c);
}

TEST_F(PrinterValues, BatchNamesAPrinterTheServerDoesNotHave) {
  // The skip has to come before the cases: they append what getenv returns for CUPS_SERVER, and a
  // null pointer must not reach a std::string.
  if (const std::string missing = PrivateCups::missing(); !missing.empty()) GTEST_SKIP() << missing;
  // The same absent queue, reached by name and by ipp address. The wording differs: the name gives
  // a reason that names the server, the address one that ends in CUPS's own message in brackets.
  const Value cases[] = {
      {"cups:nosuch", std::string("no such CUPS queue on ") + std::getenv("CUPS_SERVER")},
      {PrivateCups::ippUri("nosuch"),
       "no such printer there (The printer or class does not exist.)"},
  };
  for (const Value& c : cases) expectBatchReason(c);
}

// The check's message on its row, the reason cut to the detail row below it.
void expectScreenReason(const std::vector<std::string>& environment, const std::string& message,
                        const std::string& reason) {
  TmuxSession session(80, 25, environment);
  session.startProgram();
  session.sendLiteral("P");
  EXPECT_TRUE(session.waitForRow(MessageRow, message));
  EXPECT_TRUE(session.waitForRow(DetailRow, reason.substr(0, DetailWidth)));
  session.sendLiteral("Q");
  EXPECT_EQ(session.waitForExit(), 0);
}

// With another printer set, LPT1 is not ready rather than missing.
TEST_F(PrinterValues, TheFullScreenShowsTheReasonOnTheDetailRow) {
  expectScreenReason({"VELLOTAGGER_LPT1=lpt1", "VELLOTAGGER_LPT2=file:" + directory.path() + "/x",
                      "VELLOTAGGER_LPT3="},
                     "Print not ready.", "VELLOTAGGER_LPT1='lpt1': no such device or file");
  // With all three printers unusable the message changes to the one for no printers. The expected
  // reason has 72 characters, so the cut at 68 leaves off the last word and the comparison ends at
  // "printer values".
  expectScreenReason({"VELLOTAGGER_LPT1=FILE:/tmp/x", "VELLOTAGGER_LPT2=", "VELLOTAGGER_LPT3="},
                     "There are NO printer(s) installed!",
                     "VELLOTAGGER_LPT1='FILE:/tmp/x': unknown kind 'FILE:'; printer values are");
}

TEST_F(PrinterValues, TheFullScreenNamesAQueueTheServerDoesNotHave) {
  if (const std::string missing = PrivateCups::missing(); !missing.empty()) GTEST_SKIP() << missing;
  const std::string server = std::getenv("CUPS_SERVER");
  // The reason takes 54 characters before the server's name, so at most the first 14 characters of
  // that name are compared.
  expectScreenReason({"VELLOTAGGER_LPT1=cups:nosuch",
                      "VELLOTAGGER_LPT2=", "VELLOTAGGER_LPT3=", "CUPS_SERVER=" + server},
                     "There are NO printer(s) installed!",
                     "VELLOTAGGER_LPT1='cups:nosuch': no such CUPS queue on " + server);
}

}  // namespace
}  // namespace vt::e2e
