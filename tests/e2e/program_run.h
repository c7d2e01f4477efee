#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vt::e2e {

// How a run of the program without a terminal ended.
struct ProgramRun {
  int exitCode = -1;   // -1 when a signal ended it
  int endSignal = 0;   // the signal that ended it, or 0
  std::string out;     // standard output
  std::string errors;  // standard error
};

// Runs a binary (the program by default) with standard input from /dev/null, its output into
// files, no controlling terminal, and the variables given set on top of the environment.
// whileRunning, when given, is called with the process id once it has started.
ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& environment = {},
                      const std::string& binary = VELLOTAGGER_BINARY,
                      const std::function<void(int pid)>& whileRunning = {});

// A directory of its own under /tmp, removed with everything in it at the end.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string fileContents(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// Polls until the condition holds or the time is up; returns whether it held.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace vt::e2e
