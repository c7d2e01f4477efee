// SPDX-License-Identifier: MIT
// A message file or a list that is a FIFO whose writer comes only after the program opened
// it, as a script's `printf ... > fifo &` does: the program waits for the writer, as it waits
// for one that falls silent, and gives up with error 152 when none comes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "e2e/batch_process.h"
#include "e2e/test_files.h"
#include "e2e/tmux_session.h"
#include "support/file_contents.h"
#include "support/process_state.h"

namespace vt::e2e {
namespace {

const std::string Message = "Hello\r\nWorld\r\n";
// The two lines as a file: target prints them, three empty lines below.
const std::string PrintedLabel = "Hello" + std::string(31, ' ') + "\r\nWorld" +
                                 std::string(31, ' ') + "\r\n" + std::string(36, ' ') + "\r\n" +
                                 std::string(36, ' ') + "\r\n" + std::string(36, ' ') + "\n\r\n";

// Writes the message into the FIFO once the program has opened it and waits there for a
// writer. The writer does not wait for a reader, so a program that gave up already fails the
// test instead of hanging it.
class LateWriter {
 public:
  LateWriter(const std::string& fifo, pid_t program)
      : thread_([this, fifo, program] {
          if (!waitUntil([&] { return test::waitsWithOpen(program, fifo); }, WaitTimeout)) return;
          const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
          if (fd < 0) return;
          foundReader_ =
              ::write(fd, Message.data(), Message.size()) == static_cast<ssize_t>(Message.size());
          ::close(fd);
        }) {}
  ~LateWriter() { join(); }
  LateWriter(const LateWriter&) = delete;
  LateWriter& operator=(const LateWriter&) = delete;

  // Whether the program was there to take the message.
  bool delivered() {
    join();
    return foundReader_;
  }

 private:
  void join() {
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<bool> foundReader_ = false;
  std::thread thread_;
};

struct LateWriters : ::testing::Test {
  LateWriters() : fifo(directory.path() + "/f2") { EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0); }

  TemporaryDirectory directory;
  std::string fifo;
};

TEST_F(LateWriters, ScriptsWaitForTheWriter) {
  const std::string printed = directory.path() + "/x.prn";
  const struct {
    const char* name;
    std::vector<std::string> arguments;
  } cases[] = {
      {"a message file", {"--print", fifo}},
      {"a plain-text list", {"--list", fifo}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(printed.c_str());
    BatchProcess program(c.arguments, directory.path(), {{"VELLOTAGGER_LPT1", "file:" + printed}});
    LateWriter writer(fifo, program.pid());
    const BatchOutcome run = program.wait();
    EXPECT_TRUE(writer.delivered()) << "the program did not wait for the writer";
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(test::contents(printed), PrintedLabel);
  }
}

TEST_F(LateWriters, LoadingOnTheScreenWaitsForTheWriter) {
  constexpr int FirstLineRow = 6;
  TmuxSession session(80, 25);
  session.startProgram();
  session.sendLiteral("l");
  ASSERT_TRUE(session.waitForRow(22, "Enter pathname:"));
  session.sendLiteral(fifo);
  session.sendKeys("Enter");
  const std::optional<int> program = session.programPid();
  ASSERT_TRUE(program);
  LateWriter writer(fifo, *program);
  EXPECT_TRUE(writer.delivered()) << "the load did not wait for the writer";
  EXPECT_TRUE(session.waitForRow(FirstLineRow, "Message line 1:    [Hello"));
  EXPECT_TRUE(session.waitForRow(FirstLineRow + 1, "Message line 2:    [World"));
  session.sendLiteral("q");
  EXPECT_EQ(session.waitForExit(), 0);
}

// No writer ever: not ready once the stall limit is up, never an empty file. Both runs wait
// at once, for the runs' limit of 1 second: well within half the default 10.
TEST_F(LateWriters, NoWriterAtAllIsNotReady) {
  BatchProcess print({"--print", fifo}, directory.path(),
                     {{"VELLOTAGGER_LPT1", "file:" + directory.path() + "/x.prn"}});
  BatchProcess list({"--list", fifo, "--dry-run"}, directory.path());
  const std::string notReady = ": I/O error 152: Disk drive is not ready\n";
  const auto wellBeforeTheDefault = std::chrono::seconds(5);
  const BatchOutcome printed = print.wait(wellBeforeTheDefault);
  EXPECT_EQ(printed.exitCode, 3);
  EXPECT_EQ(printed.errors, "vellotagger: " + fifo + notReady);
  const BatchOutcome listed = list.wait(wellBeforeTheDefault);
  EXPECT_EQ(listed.exitCode, 3);
  EXPECT_EQ(listed.errors, "vellotagger: " + fifo + notReady);
  EXPECT_EQ(listed.out, "");
  EXPECT_EQ(test::contents(directory.path() + "/x.prn"), "") << "nothing printed";
}

}  // namespace
}  // namespace vt::e2e
