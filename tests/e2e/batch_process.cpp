#include "e2e/batch_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vt::e2e {

namespace {

[[noreturn]] void execProgram(const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& environment,
                              const std::optional<test::TestUser>& user, const std::string& outPath,
                              const std::string& errorsPath) {
  for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
  const int in = open("/dev/null", O_RDONLY);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(in, 0);
  dup2(out, 1);
  dup2(errors, 2);
  setsid();  // no controlling terminal either
  if (user) test::becomeUser(*user);
  std::vector<char*> argv{const_cast<char*>(VELLOTAGGER_BINARY)};
  for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  execve(VELLOTAGGER_BINARY, argv.data(), environ);
  _exit(127);
}

}  // namespace

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

BatchProcess::BatchProcess(const std::vector<std::string>& arguments, const std::string& directory,
                           std::map<std::string, std::string> environment,
                           const std::optional<test::TestUser>& user) {
  for (const char* name : {"VELLOTAGGER_LPT1", "VELLOTAGGER_LPT2", "VELLOTAGGER_LPT3"})
    environment.try_emplace(name, "");
  static int runs = 0;
  const std::string tag = std::to_string(getpid()) + "-" + std::to_string(++runs);
  outPath_ = directory + "/stdout-" + tag;
  errorsPath_ = directory + "/stderr-" + tag;
  pid_ = fork();
  if (pid_ == 0) execProgram(arguments, environment, user, outPath_, errorsPath_);
}

BatchProcess::~BatchProcess() {
  if (pid_ > 0 && !reaped_) wait(std::chrono::milliseconds(0));
  std::remove(outPath_.c_str());
  std::remove(errorsPath_.c_str());
}

bool BatchProcess::ended() {
  if (!reaped_ && pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  return reaped_;
}

BatchOutcome BatchProcess::wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ended() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!ended() && pid_ > 0) {
    kill(pid_, SIGKILL);
    reaped_ = waitpid(pid_, &status_, 0) == pid_;
    return {-1, fileBytes(outPath_), fileBytes(errorsPath_)};
  }
  const int code = WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  return {code, fileBytes(outPath_), fileBytes(errorsPath_)};
}

BatchOutcome runBatchProcess(const std::vector<std::string>& arguments,
                             const std::string& directory,
                             std::map<std::string, std::string> environment,
                             const std::optional<test::TestUser>& user) {
  return BatchProcess(arguments, directory, std::move(environment), user).wait();
}

}  // namespace vt::e2e
