// FIFOs whose partner opens them and then falls silent: each step gives up after a while
// with a result code instead of blocking the program for ever.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/stall_limit.h"
#include "platform/posix/posix_files.h"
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
  int failure = 0;
  // Far more than the FIFO holds: the writes must stop somewhere.
  for (int n = 0; n < 1000 && failure == 0; ++n) failure = target->write(std::string(400, 'P'));
  if (failure == 0) failure = target->close();
  EXPECT_EQ(failure, WriteFault);
  target->abandon();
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
        if (const int opened = target->open(JobFormat{})) return opened;
        const std::string line = std::string(400, 'P') + "\r\n";
        int failure = 0;
        // Far more than the line holds.
        for (int n = 0; n < 5000 && failure == 0; ++n) failure = target->write(line);
        if (failure == 0) failure = target->close();
        target->abandon();
        return failure;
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
