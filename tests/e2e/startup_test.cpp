// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// Starts the program through a shell with /dev/null as input and a pipe for both output streams,
// and checks that it exits with 1 and a plain message instead of drawing.
struct Outcome {
  int exitCode;
  std::string output;
};

Outcome runWithoutTerminal(const std::string& arguments) {
  std::string command =
      std::string("'") + VELLOTAGGER_BINARY + "' " + arguments + " </dev/null 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 512> buffer{};
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    output.append(buffer.data(), n);
  int status = pclose(pipe);
  // A run ended by a signal gives -1, which no exit status can equal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Startup, RefusesToRunWithoutATerminal) {
  Outcome outcome = runWithoutTerminal("");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.output.rfind("vellotagger: ", 0), 0u) << outcome.output;
  EXPECT_EQ(outcome.output.find('\033'), std::string::npos) << "no terminal control on a pipe";
}

}  // namespace
