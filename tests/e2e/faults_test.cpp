// SPDX-License-Identifier: MIT
// Faults from outside tried on purpose against the real program: a terminal that shrinks
// mid-edit, printers and message files that stall or never end, file systems that refuse.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "e2e/main_screen_places.h"
#include "e2e/tmux_session.h"
#include "support/file_contents.h"

namespace vt::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// A repaint sends every cell that fits: the title's row fits the small terminal, the footer's
// last row does not.
constexpr char Title[] = "Vellotagger 1.31";
constexpr char Footer[] = "Press the number or letter of a command.";
// The runs give a stalled FIFO up after their limit of 1 second rather than the default 10,
// and the report follows at once: well within half the default.
constexpr seconds StallReport{5};

TEST(TerminalShrinks, WhileALineIsEditedTheEditGoesOnAndTheScreenComesBack) {
  TmuxSession session(80, 25);
  session.startProgram();
  const std::string idle = session.row(FirstLineRow + 1);
  session.sendLiteral("1");
  ASSERT_TRUE(session.waitForCursorVisible(true));
  session.sendLiteral("hello");
  ASSERT_TRUE(session.waitForCursor(31, FirstLineRow));
  session.resize(50, 12);
  // The first screen sent the title once; the second one is the repaint at 50x12.
  ASSERT_TRUE(session.waitForOutput(Title, 2)) << "the repaint at 50x12";
  session.sendLiteral(" small");
  session.sendKeys("Home");
  session.sendLiteral(">");
  ASSERT_TRUE(session.waitForRow(FirstLineRow, "[>hello small"));
  ASSERT_TRUE(session.waitForCursor(27, FirstLineRow));
  session.resize(80, 25);
  ASSERT_TRUE(session.waitForOutput(Footer, 2)) << "the repaint at 80x25, down to its last row";
  EXPECT_TRUE(contains(session.row(FirstLineRow), "[>hello small"))
      << "the repaint shows the text typed while small: " << session.row(FirstLineRow);
  EXPECT_TRUE(session.waitForCursor(27, FirstLineRow)) << "after the > typed at the start";
  session.sendKeys("End");
  session.sendLiteral("!");
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitForCursorVisible(false));
  EXPECT_TRUE(
      contains(session.row(FirstLineRow), "[>hello small!" + std::string(34 - 13, ' ') + "]"))
      << session.row(FirstLineRow);
  EXPECT_EQ(session.row(FirstLineRow + 1), idle) << "the other rows are drawn as before";
  EXPECT_TRUE(session.waitFor("Status:"));
  quit(session);
}

// A directory and a FIFO of the test's own.
struct FaultDirectory {
  FaultDirectory() {
    char pattern[] = "/tmp/vellotagger-faults.XXXXXX";
    path = ::mkdtemp(pattern);
  }
  ~FaultDirectory() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string fifo() const {
    const std::string fifoPath = path + "/fifo";
    ::mkfifo(fifoPath.c_str(), 0666);
    return fifoPath;
  }
  std::string path;
};

// A printer FIFO whose reader never reads, as a print spooler that hangs, or that has no
// reader at all: either is reported, and the program goes on.
struct PrinterFifo : ::testing::TestWithParam<bool> {};

TEST_P(PrinterFifo, IsReportedAndTheProgramGoesOn) {
  const bool withReader = GetParam();
  FaultDirectory dir;
  const std::string fifo = dir.fifo();
  const int reader = withReader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
  if (withReader) {
    ASSERT_GE(reader, 0);
  }
  TmuxSession session(80, 25, {"VELLOTAGGER_LPT1=file:" + fifo});
  session.startProgram();
  session.sendLiteral("8");
  session.sendLiteral("99999");
  session.sendKeys("Enter");
  ASSERT_TRUE(session.waitFor("[99999"));
  session.sendLiteral("P");
  // No reader: opening fails at once. A reader that stops: the writes give up.
  EXPECT_TRUE(session.waitFor(withReader ? "Error code 160" : "Error code 162", StallReport))
      << session.row(MessageRow);
  quit(session);
  if (withReader) ::close(reader);
}

INSTANTIATE_TEST_SUITE_P(Readers, PrinterFifo, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "NeverReads" : "None"; });

// A message file that is no plain file, named at start.
struct OddFile {
  const char* name;
  std::function<std::string(const FaultDirectory&)> make;
  const char* report;  // the message row's I/O error, or nullptr for a quiet load
};

std::string pathOf(const FaultDirectory& dir, const char* name) {
  return dir.path + "/" + name;
}

const OddFile OddFiles[] = {
    {"Directory",
     [](const FaultDirectory& dir) {
       fs::create_directory(pathOf(dir, "labels"));
       return pathOf(dir, "labels");
     },
     "Error code 5."},
    // 34 zero bytes, whose glyphs are blanks; the line goes on past what a device's data is
    // read to, so the file was not read whole.
    {"EndlessDevice", [](const FaultDirectory&) { return std::string("/dev/zero"); },
     "Error code 161."},
};

void PrintTo(const OddFile& file, std::ostream* out) {
  *out << file.name;
}

struct OddMessageFile : ::testing::TestWithParam<OddFile> {};

TEST_P(OddMessageFile, LoadsOrIsReportedAndTheProgramGoesOn) {
  FaultDirectory dir;
  const std::string path = GetParam().make(dir);
  TmuxSession session(80, 25);
  // The whole main screen stands before the file is read; its report follows on the message
  // row.
  session.startProgram(shellQuote(path), "Status:");
  if (GetParam().report) {
    EXPECT_TRUE(session.waitForRow(MessageRow, GetParam().report));
  } else {
    EXPECT_FALSE(contains(session.row(MessageRow), "Error code")) << session.row(MessageRow);
  }
  EXPECT_TRUE(session.waitForRow(FirstLineRow, "1:    [" + std::string(34, ' ') + "]"));
  quit(session);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddMessageFile, ::testing::ValuesIn(OddFiles),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StalledMessageFile, AFifoWhoseWriterFallsSilentIsReported) {
  FaultDirectory dir;
  const std::string fifo = dir.fifo();
  const int partner = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(partner, 0);
  ASSERT_EQ(::write(partner, "half a line", 11), 11);
  TmuxSession session(80, 25);
  session.startProgram(shellQuote(fifo), "");
  EXPECT_TRUE(session.waitFor("Error code 152", StallReport)) << session.row(MessageRow);
  quit(session);
  ::close(partner);
}

// A FIFO that no writer ever opens is not an empty file: once the stall limit is up it is
// reported, the lines stay blank and the program goes on.
TEST(StalledMessageFile, AFifoThatNoWriterOpensIsReported) {
  FaultDirectory dir;
  const std::string fifo = dir.fifo();
  TmuxSession session(80, 25);
  session.startProgram(shellQuote(fifo), "");
  EXPECT_TRUE(session.waitFor("Error code 152", StallReport)) << session.row(MessageRow);
  EXPECT_TRUE(session.waitForRow(FirstLineRow, "1:    [" + std::string(34, ' ') + "]"));
  quit(session);
}

// A small file system of the test's own; only root may mount one.
struct SmallFileSystem : ::testing::Test {
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a tmpfs";
    if (::mount("tmpfs", dir.path.c_str(), "tmpfs", 0, "size=16k") != 0)
      GTEST_SKIP() << "mount refused here: " << std::strerror(errno);
    mounted = true;
    std::ofstream(file(), std::ios::binary) << "old\r\n";
  }
  void TearDown() override {
    if (mounted) ::umount2(dir.path.c_str(), MNT_DETACH);
  }
  std::string file() const { return dir.path + "/labels.txt"; }
  // Saves line 1 as "new" to the file through the keys; returns the message row after it.
  std::string saveThroughTheKeys(const std::string& expected) const {
    TmuxSession session(80, 25);
    session.startProgram();
    session.sendLiteral("1");
    session.sendLiteral("new");
    session.sendKeys("Enter");
    session.sendLiteral("s");
    EXPECT_TRUE(session.waitFor("Enter pathname: ["));
    session.sendLiteral(file());
    session.sendKeys("Enter");
    EXPECT_TRUE(session.waitFor(expected));
    std::string row = session.row(MessageRow);
    session.sendLiteral("q");
    EXPECT_EQ(session.waitForExit(), 0);
    return row;
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  FaultDirectory dir;
  bool mounted = false;
};

TEST_F(SmallFileSystem, AFullOneFailsTheSaveAndKeepsTheOldFile) {
  {  // Fill every block the file system has left.
    std::ofstream filler(dir.path + "/filler", std::ios::binary);
    const std::string block(1024, 'f');
    for (int n = 0; n < 64 && filler; ++n) filler << block << std::flush;
  }
  saveThroughTheKeys("Error code 101.");
  EXPECT_EQ(test::contents(file()), "old\r\n");
  EXPECT_EQ(entries(), (std::vector<std::string>{"filler", "labels.txt"})) << "no temporary file";
}

TEST_F(SmallFileSystem, AReadOnlyOneFailsTheSaveAndKeepsTheOldFile) {
  ASSERT_EQ(::mount("tmpfs", dir.path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=16k"), 0)
      << std::strerror(errno);
  saveThroughTheKeys("Error code 150.");
  EXPECT_EQ(test::contents(file()), "old\r\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"labels.txt"});
}

}  // namespace
}  // namespace vt::e2e
