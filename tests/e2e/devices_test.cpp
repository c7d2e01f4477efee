// Printer devices, file targets and message files as the real program meets them: a terminal
// line as the printer (a pseudo-terminal), several jobs on one file, users without rights.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "e2e/batch_process.h"
#include "support/pseudo_terminal.h"

namespace vt::e2e {
namespace {

const std::string LabelFile = "ACME LTD\r\n  12 MAIN  ST\r\n\r\nSPRINGFIELD\r\nUSA\r\n";
const std::string X34(34, 'X');
const std::string TestLabel =
    X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\n\r\n";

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

TEST_F(Devices, ATerminalLineGetsTheTestLabelByteForByteAndItsSettingsBack) {
  test::PseudoTerminal line;
  ASSERT_TRUE(line.ready());
  const struct termios before = line.settings();
  const BatchOutcome result = runBatchProcess({"--test"}, dir, {{"VELLOTAGGER_LPT1", line.path()}});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(line.drain(), TestLabel) << "181 bytes, not 187";
  const struct termios after = line.settings();
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

// As a user with some rights to the printer, a pseudo-terminal of root's.
TEST_F(Devices, PermissionsDecideBetweenPrintingAndAccessDenied) {
  const std::optional<test::TestUser> user = test::secondUser();
  if (!user) GTEST_SKIP() << "needs root to run the program as a second user";
  const struct {
    mode_t mode;
    int exitCode;
    const char* errors;
  } cases[] = {
      {0222, 0, ""},
      {0600, 5, "vellotagger: LPT1: I/O error 5: File access denied for intended operation\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode);
    test::PseudoTerminal line;
    ASSERT_TRUE(line.ready());
    ASSERT_EQ(chown(line.path().c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(line.path().c_str(), c.mode), 0);
    const BatchOutcome result =
        runBatchProcess({"--test"}, dir, {{"VELLOTAGGER_LPT1", line.path()}}, user);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_EQ(line.drain(), c.exitCode == 0 ? TestLabel : "");
  }
}

}  // namespace
}  // namespace vt::e2e
