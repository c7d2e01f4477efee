// Printer devices, file targets and message files as the real program meets them: a terminal
// line as the printer (a pseudo-terminal), several jobs on one file, users without rights.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/batch_process.h"
#include "support/pseudo_terminal.h"

namespace vt::e2e {
namespace {

const std::string LabelFile = "ACME LTD\r\n  12 MAIN  ST\r\n\r\nSPRINGFIELD\r\nUSA\r\n";

// A temporary directory with the message file labels.txt in it.
struct Devices : ::testing::Test {
  Devices() {
    char pattern[] = "/tmp/vellotagger-e2e-devices.XXXXXX";
    dir = mkdtemp(pattern);
    labels = dir + "/labels.txt";
    std::ofstream(labels, std::ios::binary) << LabelFile;
  }
  ~Devices() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  std::string dir;
  std::string labels;
};

TEST_F(Devices, ALineThatStopsTakingDataFailsTheJobWithAWriteFault) {
  test::PseudoTerminal line;  // its other end is never read
  ASSERT_TRUE(line.ready());
  const BatchOutcome result =
      runBatchProcess({"--print", labels, "--columns", "9", "--rows", "99999"}, dir,
                      {{"VELLOTAGGER_LPT1", line.path()}});
  EXPECT_EQ(result.exitCode, 5) << "-1: still blocked after a minute";
  EXPECT_EQ(result.errors, "vellotagger: LPT1: I/O error 160: Error in writing to disk\n");
}

}  // namespace
}  // namespace vt::e2e
