// SPDX-License-Identifier: MIT
// The stall limit as the harness hands it to the program: the one a test names, else the
// harness's default, and never one from the environment the tests themselves run in.
#include "e2e/stall_limit.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/batch_process.h"
#include "e2e/test_files.h"
#include "e2e/tmux_session.h"
#include "support/scoped_environment.h"

namespace vt::e2e {
namespace {

const std::string Variable(StallLimitVariable);
const std::string Default(StallLimitSeconds);

// The variable's value in what env printed, or "unset".
std::string valueIn(const std::string& printed) {
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(Variable + "=")) return line.substr(Variable.size() + 1);
  return "unset";
}

TEST(StallLimitOfTheRuns, IsTheTestsOwnOrTheDefault) {
  test::ScopedEnvironment runners;
  runners.set(Variable.c_str(), "99");
  const std::string expectedDefault = Default.empty() ? "unset" : Default;
  TemporaryDirectory directory;
  // env in the program's place prints what the program gets.
  const auto scriptGets = [&](std::map<std::string, std::string> environment) {
    return valueIn(
        runBatchProcess({}, directory.path(), std::move(environment), std::nullopt, "/usr/bin/env")
            .out);
  };
  EXPECT_EQ(scriptGets({}), expectedDefault) << "a script run";
  EXPECT_EQ(scriptGets({{Variable, "7"}}), "7") << "a script run that names one";

  // The shell the program starts from shows what it gets.
  const auto terminalShows = [](const std::vector<std::string>& environment,
                                const std::string& value) {
    TmuxSession session(80, 25, environment);
    session.typeCommand("echo \"[limit ${" + Variable + "-unset}]\"");
    return session.waitForOutput("[limit " + value + "]");
  };
  EXPECT_TRUE(terminalShows({}, expectedDefault)) << "a terminal run";
  EXPECT_TRUE(terminalShows({Variable + "=7"}, "7")) << "a terminal run that names one";
}

}  // namespace
}  // namespace vt::e2e
