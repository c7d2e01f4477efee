// SPDX-License-Identifier: MIT
// A message file that takes long to read, as a FIFO that sends nothing yet: the screen shows
// what was drawn before the read, and what the read is about.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "e2e/main_screen_places.h"
#include "e2e/tmux_session.h"

namespace vt::e2e {
namespace {

// The test holds the FIFO open, so the program's read waits until the test writes.
struct SilentFifo {
  explicit SilentFifo(const std::string& directory) : path(directory + "/slow.txt") {
    ::mkfifo(path.c_str(), 0600);
    writer = ::open(path.c_str(), O_RDWR);
  }
  ~SilentFifo() {
    if (writer >= 0) ::close(writer);
  }
  void send(const std::string& bytes) const {
    ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string path;
  int writer = -1;
};

TEST(SlowStartUpFile, TheMainScreenStandsWholeWhileItIsRead) {
  TmuxSession session(80, 25);
  SilentFifo fifo(session.directory());
  ASSERT_GE(fifo.writer, 0);
  session.startProgram("slow.txt", "Loading slow.txt");
  EXPECT_TRUE(session.waitForRow(DetailRow, "Loading slow.txt"));
  EXPECT_TRUE(session.waitForRow(FooterRow, "Press the number or letter of a command."));
  EXPECT_TRUE(session.waitForRow(FirstLineRow + 4, field(5, "")));
  EXPECT_TRUE(session.waitForRow(MessageRow, "Status:"));
  fifo.send("ACME Ltd\r\n\r\n\r\n\r\n\r\n");
  EXPECT_TRUE(session.waitForRow(FirstLineRow, field(1, "ACME Ltd")));
  session.sendLiteral("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(SlowMessageFile, LoadingShowsWhileItIsRead) {
  TmuxSession session(80, 25);
  SilentFifo fifo(session.directory());
  ASSERT_GE(fifo.writer, 0);
  session.startProgram();
  session.sendLiteral("l");
  ASSERT_TRUE(session.waitForRow(MessageRow, "Enter pathname:"));
  session.sendLiteral("slow.txt");
  session.sendKeys("Enter");
  EXPECT_TRUE(session.waitForRow(DetailRow, "Loading slow.txt"));
  fifo.send("from the fifo\r\n\r\n\r\n\r\n\r\n");
  EXPECT_TRUE(session.waitForRow(FirstLineRow, field(1, "from the fifo")));
  EXPECT_TRUE(
      session.waitUntil([&] { return session.row(DetailRow).find("Loading") == std::string::npos; },
                        "the load over"));
  session.sendLiteral("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

}  // namespace
}  // namespace vt::e2e
