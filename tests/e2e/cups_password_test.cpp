// SPDX-License-Identifier: MIT
// A queue that wants a password: the job fails with 162, and no password prompt ever reaches
// the terminal the program draws on, for a CUPS queue and for a printer by its address.
#include <gtest/gtest.h>

#include <string>

#include "e2e/main_screen_places.h"
#include "e2e/tmux_session.h"
#include "support/private_cups.h"

namespace vt::e2e {
namespace {

using test::PrivateCups;
using test::TestQueue;

TEST(PasswordQueue, NoPromptReachesTheTerminal) {
  if (const std::string missing = PrivateCups::missing(); !missing.empty()) GTEST_SKIP() << missing;
  // scripts/cups-test-daemon.sh defines the policy vt-password: jobs need a password.
  const TestQueue queue("password", TestQueue::Kind::Raw, "-o printer-op-policy=vt-password");
  ASSERT_TRUE(queue.made());
  for (const std::string& printer : {"cups:" + queue.name(), queue.ippUri()}) {
    SCOPED_TRACE(printer);
    TmuxSession session(
        80, 25,
        {"VELLOTAGGER_LPT1=" + printer, std::string("CUPS_SERVER=") + std::getenv("CUPS_SERVER")});
    // lp asks on the terminal: the prompt would show here.
    session.typeCommand("lp -d " + queue.name() + " /dev/null");
    ASSERT_TRUE(session.waitFor("Password for"));
    session.sendKeys("C-c");
    session.typeCommand("clear");
    ASSERT_TRUE(session.waitUntil(
        [&] { return session.screen().front().find("Password") == std::string::npos; },
        "the cleared screen"));

    session.startProgram();
    session.sendLiteral("T");
    EXPECT_TRUE(session.waitForRow(MessageRow, "Error code 162"));
    for (const std::string& row : session.screen())
      EXPECT_EQ(row.find("Password"), std::string::npos) << row;
    session.sendLiteral("Q");
    EXPECT_EQ(session.waitForExit(), 0);
  }
}

}  // namespace
}  // namespace vt::e2e
