// SPDX-License-Identifier: MIT
#include "e2e/batch_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/stall_limit.h"
#include "support/file_contents.h"

// Runs a program as a child process and reports its exit code or signal, the text of both output
// streams and its peak memory. The constructor forks, the child turns into the program, and the
// parent runs the feed to its end before the constructor returns. The caller then polls ended() or
// calls wait(); both rely on reaped_ so that a collected child is not waited for again. Output
// goes through files, which the destructor deletes.
extern char** environ;

namespace vt::e2e {

namespace {

[[noreturn]] void execProgram(const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& environment,
                              const std::optional<test::TestUser>& user, const std::string& binary,
                              int in, const std::string& outPath, const std::string& errorsPath) {
  // Drops a value inherited from the test's own environment, so the program sees this variable
  // only if the map carries it.
  unsetenv(std::string(StallLimitVariable).c_str());
  for (const auto& [name, value] : environment) {
    if (value == UnsetVariable)
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  if (in < 0) in = open("/dev/null", O_RDONLY);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // dup2 clears close-on-exec on the copy, so descriptor 0 survives execve while the O_CLOEXEC
  // pipe ends vanish. A write end left open in the child would keep it from ever seeing end of
  // input.
  dup2(in, 0);
  dup2(out, 1);
  dup2(errors, 2);
  setsid();  // no controlling terminal either
  // Comes after the opens, so the output files are created with the test's own rights.
  if (user) test::becomeUser(*user);
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  execve(binary.c_str(), argv.data(), environ);
  // Reached only if execve fails; _exit skips the exit handlers and stdio buffers copied from the
  // parent.
  _exit(127);
}

}  // namespace

BatchProcess::BatchProcess(const std::vector<std::string>& arguments, const std::string& directory,
                           std::map<std::string, std::string> environment,
                           const std::optional<test::TestUser>& user, const std::string& binary,
                           const InputFeed& feed, int standardInput) {
  // try_emplace keeps a value the caller has set.
  for (const char* name : {"VELLOTAGGER_LPT1", "VELLOTAGGER_LPT2", "VELLOTAGGER_LPT3"})
    environment.try_emplace(name, "");
  if (!StallLimitSeconds.empty())
    environment.try_emplace(std::string(StallLimitVariable), StallLimitSeconds);
  static int runs = 0;
  // The second run in process 4242 gets the tag 4242-2, so runs sharing a directory keep separate
  // files.
  const std::string tag = std::to_string(getpid()) + "-" + std::to_string(++runs);
  outPath_ = directory + "/stdout-" + tag;
  errorsPath_ = directory + "/stderr-" + tag;
  int input[2] = {-1, -1};
  if (feed && pipe2(input, O_CLOEXEC) != 0) return;
  signal(SIGPIPE, SIG_IGN);  // a program that stops reading must not end the test
  pid_ = fork();
  if (pid_ == 0)
    execProgram(arguments, environment, user, binary, feed ? input[0] : standardInput, outPath_,
                errorsPath_);
  if (!feed) return;
  // With no reader left in the parent, writing after the program quits fails instead of blocking
  // on a full pipe.
  close(input[0]);
  if (pid_ > 0) feed(input[1]);
  close(input[1]);
}

BatchProcess::~BatchProcess() {
  if (pid_ > 0 && !reaped_) wait(std::chrono::milliseconds(0));
  std::remove(outPath_.c_str());
  std::remove(errorsPath_.c_str());
}

bool BatchProcess::reap(int options) {
  rusage usage{};
  // Under WNOHANG a running child yields 0, which counts as not reaped.
  if (wait4(pid_, &status_, options, &usage) != pid_) return false;
  peakKilobytes_ = usage.ru_maxrss;
  return true;
}

bool BatchProcess::ended() {
  if (!reaped_ && pid_ > 0 && reap(WNOHANG)) reaped_ = true;
  return reaped_;
}

BatchOutcome BatchProcess::wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ended() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!ended() && pid_ > 0) {
    kill(pid_, SIGKILL);
    reaped_ = reap(0);
    // Code -1 with signal 0 marks a timeout; a program that died from signal 11 gives -1 and 11.
    return {-1, test::contents(outPath_), test::contents(errorsPath_), 0, peakKilobytes_};
  }
  const int code = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  const int signal = WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
  return {code, test::contents(outPath_), test::contents(errorsPath_), signal, peakKilobytes_};
}

BatchOutcome runBatchProcess(const std::vector<std::string>& arguments,
                             const std::string& directory,
                             std::map<std::string, std::string> environment,
                             const std::optional<test::TestUser>& user, const std::string& binary,
                             const InputFeed& feed) {
  return BatchProcess(arguments, directory, std::move(environment), user, binary, feed).wait();
}

bool writeAll(int fd, const std::string& bytes) {
  // Resumes after short writes: if 4 of 10 bytes go out, the next call sends 6 from offset 4.
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t written = write(fd, bytes.data() + at, bytes.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace vt::e2e
