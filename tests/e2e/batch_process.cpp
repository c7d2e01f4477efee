#include "e2e/batch_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vt::e2e {

namespace {

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

[[noreturn]] void startProgram(const std::vector<std::string>& arguments,
                               const std::map<std::string, std::string>& environment, int in,
                               const std::string& outPath, const std::string& errorsPath) {
  for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int errors = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(in, 0);
  dup2(out, 1);
  dup2(errors, 2);
  setsid();  // no controlling terminal either
  std::vector<char*> argv{const_cast<char*>(VELLOTAGGER_BINARY)};
  for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  execve(VELLOTAGGER_BINARY, argv.data(), environ);
  _exit(127);
}

}  // namespace

bool writeAll(int fd, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t written = write(fd, bytes.data() + at, bytes.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    at += static_cast<std::size_t>(written);
  }
  return true;
}

BatchProcess runBatchProcess(const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment,
                             const std::string& dir, const std::function<void(int fd)>& feed) {
  const std::string outPath = dir + "/stdout", errorsPath = dir + "/stderr";
  int pipeEnds[2] = {-1, -1};
  if (feed && pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  signal(SIGPIPE, SIG_IGN);  // a program that stops reading must not end the test
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = feed ? pipeEnds[0] : open("/dev/null", O_RDONLY);
    startProgram(arguments, environment, in, outPath, errorsPath);
  }
  if (feed) {
    close(pipeEnds[0]);
    feed(pipeEnds[1]);
    close(pipeEnds[1]);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(outPath), contents(errorsPath),
          usage.ru_maxrss};
}

}  // namespace vt::e2e
