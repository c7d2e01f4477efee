/*
 * Runs a binary in a forked child with its output sent to files, then returns how it ended and
 * what it wrote. The files lie in a TemporaryDirectory that lives until runProgram returns, so
 * they are read before it is removed. The other helpers read and write whole files and poll for a
 * condition.
 */
#include "e2e/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vt::e2e {

ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& environment,
                      const std::string& binary, const std::function<void(int pid)>& whileRunning) {
  const TemporaryDirectory outputs;
  const std::string outPath = outputs.path() + "/stdout";
  const std::string errorsPath = outputs.path() + "/stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    // Set after the fork, so the test's own environment stays as it was; execve below passes on
    // the changed one.
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(errors, 2);
    setsid();  // no controlling terminal either
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execve(binary.c_str(), argv.data(), environ);
    // Reached only when execve fails; 127 is also the shell's code for a command not found. _exit
    // skips the exit handlers and buffered output inherited from the test.
    _exit(127);
  }
  // Called before waitpid, so the process id cannot have been given to another process, even if
  // the program has already ended.
  if (whileRunning) whileRunning(pid);
  int status = 0;
  waitpid(pid, &status, 0);
  ProgramRun run;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.endSignal = WTERMSIG(status);
  run.out = fileContents(outPath);
  run.errors = fileContents(errorsPath);
  return run;
}

TemporaryDirectory::TemporaryDirectory() {
  char pattern[] = "/tmp/vellotagger-e2e.XXXXXX";
  path_ = mkdtemp(pattern);
}

TemporaryDirectory::~TemporaryDirectory() {
  // The overload with an error code does not throw on a failed removal, as a destructor must not.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened gives an empty string, not an error.
std::string fileContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so one that already holds succeeds even with a
  // timeout of zero.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace vt::e2e
