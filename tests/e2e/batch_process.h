#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vt::e2e {

struct BatchProcess {
  int exitCode = -1;  // -1 when it did not exit by itself
  std::string out;
  std::string errors;
  long peakKilobytes = 0;  // the largest resident set it had
};

// Runs the program with no terminal anywhere: standard output and error into files in dir,
// standard input from /dev/null, or from a pipe that feed writes into (the pipe is closed
// when it returns), and no controlling terminal. The variables are set for the run.
BatchProcess runBatchProcess(const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment,
                             const std::string& dir,
                             const std::function<void(int fd)>& feed = nullptr);

// Writes all of bytes to fd; false when the reader went away.
bool writeAll(int fd, const std::string& bytes);

}  // namespace vt::e2e
