// Standard input as an address list when it goes wrong: a directory in its place, a terminal
// that hangs up mid-list. The run ends as a list that breaks off does: a PDF file as it was
// with no temporary file beside it.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/test_files.h"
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
  EXPECT_EQ(fileBytes(place.pdf), LastGoodJob);
  EXPECT_EQ(entries(place.path), std::vector<std::string>{"labels.pdf"});
}

}  // namespace
}  // namespace vt::e2e
