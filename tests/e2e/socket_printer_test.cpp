// SPDX-License-Identifier: MIT
// A network printer by its address, socket://HOST[:PORT], as the program meets it from a
// script: a listener on a loopback port receives the job's bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/test_files.h"
#include "support/file_contents.h"
#include "support/raw_listener.h"

namespace vt::e2e {
namespace {

// Runs the program with VELLOTAGGER_LPT1 naming a loopback port and checks the exit code, standard
// error and the bytes that arrive. The fixture writes the label file that the print jobs read, and
// value() builds the printer's address. The tests cover a raw job, PDF pages, a listener that
// stops reading and a port that refuses.
const std::string LabelFile = "ACME LTD\r\n  12 MAIN  ST\r\n\r\nSPRINGFIELD\r\nUSA\r\n";
const std::string X34(34, 'X');
// The fifth row ends in a bare \n before the closing \r\n, unlike the four above it; the
// comparison is byte for byte, so this matters.
const std::string TestLabel =
    X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\r\n" + X34 + "\n\r\n";

struct SocketPrinter : ::testing::Test {
  SocketPrinter() { test::writeFile(labels, LabelFile); }

  static std::string value(int port) { return "socket://127.0.0.1:" + std::to_string(port); }

  // The order of these members matters: dir refers into directory, and labels is built from dir.
  // All three are ready when the constructor's body writes the file.
  TemporaryDirectory directory;
  const std::string& dir = directory.path();
  const std::string labels = dir + "/labels.txt";
};

// Two connections: the printer check's brings nothing, the job's the raw text, as a file
// target gets it.
TEST_F(SocketPrinter, TheListenerGetsTheTestLabelAndASheetByteForByte) {
  const std::vector<std::string> sheet = {"--print", labels, "--columns", "3", "--rows", "4"};
  // The same sheet sent to a file first gives the bytes the socket run must match.
  const BatchOutcome toFile =
      runBatchProcess(sheet, dir, {{"VELLOTAGGER_LPT1", "file:" + dir + "/sheet.prn"}});
  ASSERT_EQ(toFile.exitCode, 0) << toFile.errors;
  const std::string expected = test::contents(dir + "/sheet.prn");
  ASSERT_FALSE(expected.empty());
  const struct {
    std::vector<std::string> arguments;
    std::string bytes;
  } cases[] = {{{"--test"}, TestLabel}, {sheet, expected}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    // A new listener for each case, so that connections and bytes are counted from nothing.
    test::RawListener listener;
    ASSERT_TRUE(listener.listening());
    const BatchOutcome result =
        runBatchProcess(c.arguments, dir, {{"VELLOTAGGER_LPT1", value(listener.port())}});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(listener.received(2), c.bytes);
    EXPECT_EQ(listener.connections(), 2);
  }
}

// A stock set: the pages, as a device gets them.
TEST_F(SocketPrinter, WithAStockTheListenerGetsPdfPages) {
  test::RawListener listener;
  ASSERT_TRUE(listener.listening());
  const BatchOutcome result = runBatchProcess({"--test", "--stock", "avery-5160"}, dir,
                                              {{"VELLOTAGGER_LPT1", value(listener.port())}});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  const std::string bytes = listener.received(2);
  EXPECT_TRUE(bytes.starts_with("%PDF-")) << bytes.substr(0, 40);
  EXPECT_EQ(listener.connections(), 2);
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
}

// With the runs' stall limit of 1 second.
TEST_F(SocketPrinter, AListenerThatStopsReadingFailsTheJobWithAWriteFault) {
  test::RawListener listener(test::RawListener::Reading::Nothing);
  ASSERT_TRUE(listener.listening());
  // The job must be larger than what the system buffers for a peer that doesn't read, or every
  // write would succeed and no stall would occur; hence 9 columns by 2000 rows.
  const BatchOutcome result =
      runBatchProcess({"--print", labels, "--columns", "9", "--rows", "2000"}, dir,
                      {{"VELLOTAGGER_LPT1", value(listener.port())}});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.errors, "vellotagger: LPT1: I/O error 160: Error in writing to disk\n");
}

TEST_F(SocketPrinter, ARefusedConnectionIsNotReadyAndSaysWhy) {
  const test::ClosedPort port;
  ASSERT_NE(port.port(), 0);
  const BatchOutcome result =
      runBatchProcess({"--test"}, dir, {{"VELLOTAGGER_LPT1", value(port.port())}});
  const std::string where = "127.0.0.1:" + std::to_string(port.port());
  EXPECT_EQ(result.exitCode, 4);
  EXPECT_EQ(result.errors, "vellotagger: Print not ready.\nvellotagger: LPT1: VELLOTAGGER_LPT1='" +
                               value(port.port()) + "': connection refused by " + where + "\n");
}

}  // namespace
}  // namespace vt::e2e
