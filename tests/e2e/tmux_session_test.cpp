// SPDX-License-Identifier: MIT
// The terminal the end-to-end tests type into: once a session is over, nothing of it is left
// in /tmp.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/test_files.h"
#include "e2e/tmux_session.h"

namespace vt::e2e {
namespace {

// Whether the process has ended: gone, or a zombie that no longer runs.
bool hasEnded(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const std::size_t state = line.rfind(") ");
  return state == std::string::npos || line.compare(state + 2, 1, "Z") == 0;
}

// The shell writes as it ends (its history, on the hang-up): a directory removed before
// that came back with one file in it. Each session runs a command, so there is history.
TEST(TmuxSessions, LeaveNoDirectoryBehind) {
  for (int n = 0; n < 20; ++n) {
    SCOPED_TRACE(n);
    std::string directory;
    std::string shell;
    {
      TmuxSession session(80, 25);
      session.typeCommand("echo typed-in");
      ASSERT_TRUE(session.waitForOutput("typed-in\r\n"));
      directory = session.directory();
      shell = session.paneFormat("#{pane_pid}");
    }
    ASSERT_FALSE(shell.empty());
    EXPECT_TRUE(waitUntil([&] { return hasEnded(shell); })) << "the shell still runs";
    EXPECT_FALSE(std::filesystem::exists(directory)) << directory;
  }
}

}  // namespace
}  // namespace vt::e2e
