// SPDX-License-Identifier: MIT
// One misconfigured printer, the real program twice: "T" on the full screen and --test from a
// script check the printer first and then plan the job, so both stop with the same message.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/main_screen_places.h"
#include "e2e/test_files.h"
#include "e2e/tmux_session.h"

namespace vt::e2e {
namespace {

struct PrinterSetup {
  const char* name;
  std::map<std::string, std::string> environment;  // {dir} stands for the test's directory
  int exitCode;
  std::string message;  // the message row, and the script's first line
  std::string detail;   // after the message on the script's line, or "" for none
};

std::string withDirectory(std::string value, const std::string& directory) {
  const std::size_t at = value.find("{dir}");
  return at == std::string::npos ? value : value.replace(at, 5, directory);
}

TEST(SameAnswer, TheScreenAndAScriptGiveTheSameMessageForTheSameSetup) {
  const PrinterSetup setups[] = {
      {"a device that is not there, with a stock that is none",
       {{"VELLOTAGGER_LPT1", "/nonexistent"}, {"VELLOTAGGER_LPT1_STOCK", "nonsense"}},
       4,
       "There are NO printer(s) installed!",
       ""},
      {"a file: printer with a stock",
       {{"VELLOTAGGER_LPT1", "file:{dir}/labels.prn"}, {"VELLOTAGGER_LPT1_STOCK", "avery-5160"}},
       2,
       "LPT1 is a file: printer, which takes plain text, not pages.",
       "Use pdf:PATH for pages of a stock, or no stock for the text."},
      {"a device with an offset that moves the labels off the page",
       {{"VELLOTAGGER_LPT1", "/dev/null"},
        {"VELLOTAGGER_LPT1_STOCK", "avery-5160"},
        {"VELLOTAGGER_LPT1_OFFSET", "0,20"}},
       2,
       "The offset '0,20' of LPT1 moves labels off the page.",
       "It may be -6.6 to 6.6 mm across and -14.5 to 14.5 mm down."},
  };
  for (const PrinterSetup& setup : setups) {
    SCOPED_TRACE(setup.name);
    TemporaryDirectory directory;
    std::map<std::string, std::string> environment;
    std::vector<std::string> assignments = {"VELLOTAGGER_LPT2=", "VELLOTAGGER_LPT3="};
    for (const auto& [name, value] : setup.environment) {
      environment[name] = withDirectory(value, directory.path());
      assignments.push_back(name + "=" + environment[name]);
    }

    const BatchOutcome run = runBatchProcess({"--test"}, directory.path(), environment);
    EXPECT_EQ(run.exitCode, setup.exitCode);
    const std::string line =
        setup.detail.empty() ? setup.message : setup.message + " " + setup.detail;
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n')), "vellotagger: " + line);

    TmuxSession session(80, 25, assignments);
    session.startProgram();
    session.sendLiteral("T");
    EXPECT_TRUE(session.waitForRow(MessageRow, setup.message));
    if (!setup.detail.empty()) {
      EXPECT_TRUE(session.waitForRow(DetailRow, setup.detail));
    }
    quit(session);
    EXPECT_FALSE(std::filesystem::exists(directory.path() + "/labels.prn")) << "nothing printed";
  }
}

}  // namespace
}  // namespace vt::e2e
