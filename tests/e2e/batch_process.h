// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace vt::e2e {

struct BatchOutcome {
  int exitCode = -1;  // -1: ended by a signal, or still running at the timeout and killed
  std::string out;
  std::string errors;
  int endSignal = 0;       // the signal that ended it, or 0
  long peakKilobytes = 0;  // the largest resident set the program had
};

// A value of the environment map that unsets the variable, such as a printer variable the
// test wants the settings file to give.
inline const std::string UnsetVariable = "<unset>";

// Writes standard input into the pipe it is given; the pipe is closed when it returns.
using InputFeed = std::function<void(int fd)>;

// The program run from a script with no terminal anywhere: standard input from /dev/null,
// standard output and error into files in `directory`, no controlling terminal. The printer
// variables are set for every run, empty unless `environment` names them, so that no printer
// of this machine takes part, and the stall limit as stall_limit.h says. With a user, the
// program runs as that user; with a feed, standard input is a pipe the feed writes into, and
// with a standard input descriptor it is that descriptor (a terminal line, a directory).
class BatchProcess {
 public:
  BatchProcess(const std::vector<std::string>& arguments, const std::string& directory,
               std::map<std::string, std::string> environment = {},
               const std::optional<test::TestUser>& user = std::nullopt,
               const std::string& binary = VELLOTAGGER_BINARY, const InputFeed& feed = nullptr,
               int standardInput = -1);
  ~BatchProcess();
  BatchProcess(const BatchProcess&) = delete;
  BatchProcess& operator=(const BatchProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Whether the program has ended, without waiting for it.
  bool ended();
  // Waits for the end; a program still running after the timeout is killed.
  BatchOutcome wait(std::chrono::milliseconds timeout = std::chrono::seconds(60));

 private:
  bool reap(int options);

  pid_t pid_ = -1;
  int status_ = 0;
  long peakKilobytes_ = 0;
  bool reaped_ = false;
  std::string outPath_;
  std::string errorsPath_;
};

BatchOutcome runBatchProcess(const std::vector<std::string>& arguments,
                             const std::string& directory,
                             std::map<std::string, std::string> environment = {},
                             const std::optional<test::TestUser>& user = std::nullopt,
                             const std::string& binary = VELLOTAGGER_BINARY,
                             const InputFeed& feed = nullptr);

// Writes all of bytes to fd; false when the reader went away.
bool writeAll(int fd, const std::string& bytes);

}  // namespace vt::e2e
