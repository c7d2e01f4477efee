// SPDX-License-Identifier: MIT
// Standard input as an address list when it goes wrong: a directory in its place, a terminal
// that hangs up mid-list, a signal to end the program while the list waits for its writer
// with a job open. The run ends as a list that breaks off does: a PDF file as it was with no
// temporary file beside it, a CUPS job cancelled.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/test_files.h"
#include "support/file_contents.h"
#include "support/private_cups.h"

namespace vt::e2e {
namespace {

const std::string Customers = "name,street\nAda Lovelace,12 Main St\nCharles Babbage,1 Dorset St\n";
const std::string LastGoodJob = "the last good job";

std::vector<std::string> entries(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* listing = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(listing))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
        names.push_back(entry->d_name);
    closedir(listing);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A directory for the PDF alone, apart from the program's standard output and error, with
// the PDF of an earlier job in it.
struct PdfPlace {
  explicit PdfPlace(const TemporaryDirectory& directory)
      : path(directory.path() + "/out"), pdf(path + "/labels.pdf") {
    mkdir(path.c_str(), 0700);
    test::writeFile(pdf, LastGoodJob);
  }
  // The first label has opened the job: its temporary file stands beside the PDF.
  bool jobOpen() const { return entries(path).size() == 2; }

  std::string path;
  std::string pdf;
};

TEST(ListFromStandardInput, ADirectoryIsAReadErrorOfItsOwn) {
  TemporaryDirectory directory;
  const int input = open(directory.path().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(input, 0);
  BatchProcess program({"--list", "-", "--dry-run"}, directory.path(), {}, std::nullopt,
                       VELLOTAGGER_BINARY, nullptr, input);
  close(input);
  const BatchOutcome run = program.wait();
  EXPECT_EQ(run.exitCode, 3) << run.errors;
  EXPECT_EQ(run.errors,
            "vellotagger: standard input: I/O error 5: File access denied for intended "
            "operation\n");
  EXPECT_EQ(run.out, "");
}

// A standard descriptor that a script closed (`<&-`) is not taken by the next one the program
// opens, such as the descriptor that watches for signals while a list is read: a closed
// standard input reads as empty, and a closed standard output fails as closed.
TEST(ListFromStandardInput, AClosedStandardDescriptorIsNotTakenByAnother) {
  TemporaryDirectory directory;
  const std::string list = directory.path() + "/customers.csv";
  test::writeFile(list, Customers);
  const struct {
    const char* name;
    std::string arguments;
    int exitCode;
    std::string errors;
  } cases[] = {
      {"standard input closed", "--list - <&-", 0,
       "vellotagger: standard input: no labels in the list; nothing printed\n"},
      {"standard output closed", "--list - --dry-run <'" + list + "' >&-", 1,
       "vellotagger: cannot write to standard output: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The shell closes the descriptor for the program alone.
    BatchProcess program({"-c", "exec \"$0\" " + c.arguments, VELLOTAGGER_BINARY}, directory.path(),
                         {{"VELLOTAGGER_LPT1", "file:" + list + ".prn"}}, std::nullopt, "/bin/sh");
    const BatchOutcome run = program.wait(std::chrono::seconds(20));
    EXPECT_EQ(run.exitCode, c.exitCode) << "-1: still waiting for a list";
    EXPECT_EQ(run.errors, c.errors);
  }
}

// A pseudo-terminal whose line is the program's standard input; the test types into the
// other end and then closes it, as a terminal that goes away.
class HangingTerminal {
 public:
  HangingTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    line_ = open(ptsname(master_), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  }
  ~HangingTerminal() {
    closeLine();
    hangUp();
  }
  HangingTerminal(const HangingTerminal&) = delete;
  HangingTerminal& operator=(const HangingTerminal&) = delete;

  int line() const { return line_; }
  // Once the program has the line, the test's own copy goes.
  void closeLine() {
    if (line_ >= 0) close(line_);
    line_ = -1;
  }
  bool type(const std::string& text) const { return master_ >= 0 && writeAll(master_, text); }
  void hangUp() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int line_ = -1;
};

TEST(ListFromStandardInput, ATerminalThatHangsUpMidListLeavesThePdfAsItWas) {
  TemporaryDirectory directory;
  const PdfPlace place(directory);
  HangingTerminal terminal;
  ASSERT_GE(terminal.line(), 0);
  BatchProcess program({"--list", "csv:-", "--stock", "avery-5160", "--output", place.pdf},
                       directory.path(), {}, std::nullopt, VELLOTAGGER_BINARY, nullptr,
                       terminal.line());
  terminal.closeLine();
  ASSERT_TRUE(terminal.type(Customers));
  ASSERT_TRUE(waitUntil([&] { return place.jobOpen(); }));
  terminal.hangUp();
  const BatchOutcome run = program.wait();
  EXPECT_EQ(run.exitCode, 3) << run.errors;
  EXPECT_EQ(run.errors, "vellotagger: standard input: I/O error 161: Error in reading disk\n");
  EXPECT_EQ(test::contents(place.pdf), LastGoodJob);
  EXPECT_EQ(entries(place.path), std::vector<std::string>{"labels.pdf"});
}

struct EndingSignal {
  int signal;
  const char* name;
};

// The list's first records come through a pipe that the test keeps open, so the program
// waits for more with the job open; then the signal comes.
class EndingSignalWhileAListWaits : public testing::TestWithParam<EndingSignal> {
 protected:
  ~EndingSignalWhileAListWaits() override {
    if (writer >= 0) close(writer);
  }

  BatchOutcome signalWhenOpen(BatchProcess& program, const std::function<bool()>& jobOpen) {
    if (!waitUntil(jobOpen)) return {};
    kill(program.pid(), GetParam().signal);
    return program.wait(std::chrono::seconds(30));
  }
  InputFeed firstRecords() {
    return [this](int fd) {
      writeAll(fd, Customers);
      writer = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    };
  }

  TemporaryDirectory directory;
  int writer = -1;
};

TEST_P(EndingSignalWhileAListWaits, LeavesAPdfPrinterAsItWas) {
  const PdfPlace place(directory);
  BatchProcess program({"--list", "csv:-", "--stock", "avery-5160"}, directory.path(),
                       {{"VELLOTAGGER_LPT1", "pdf:" + place.pdf}}, std::nullopt, VELLOTAGGER_BINARY,
                       firstRecords());
  const BatchOutcome run = signalWhenOpen(program, [&] { return place.jobOpen(); });
  EXPECT_EQ(run.endSignal, GetParam().signal) << run.errors;
  EXPECT_EQ(test::contents(place.pdf), LastGoodJob);
  EXPECT_EQ(entries(place.path), std::vector<std::string>{"labels.pdf"});
}

TEST_P(EndingSignalWhileAListWaits, CancelsTheJobOfACupsQueue) {
  if (const std::string missing = test::PrivateCups::missing(); !missing.empty())
    GTEST_SKIP() << missing;
  const test::TestQueue queue("list-signal", test::TestQueue::Kind::Raw);
  ASSERT_TRUE(queue.made());
  BatchProcess program({"--list", "csv:-"}, directory.path(),
                       {{"VELLOTAGGER_LPT1", "cups:" + queue.name()}}, std::nullopt,
                       VELLOTAGGER_BINARY, firstRecords());
  const BatchOutcome run = signalWhenOpen(program, [&] { return queue.hasUnfinishedJob(); });
  EXPECT_EQ(run.endSignal, GetParam().signal) << run.errors;
  EXPECT_EQ(queue.lastJobEndState(), "canceled");
  EXPECT_EQ(test::contents(queue.capture()), "") << "nothing of it printed";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalWhileAListWaits,
                         testing::Values(EndingSignal{SIGINT, "INT"},
                                         EndingSignal{SIGTERM, "TERM"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vt::e2e
