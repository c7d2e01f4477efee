// SPDX-License-Identifier: MIT
#pragma once

// Steps that need a process of their own: one run as another user, so that permissions apply
// to it, or one that must not hang the test binary if the step it tries blocks for ever.
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace vt::test {

struct TestUser {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
};

// The unprivileged user the permission tests run as: the one scripts/run-ctest.sh adds for
// its run and removes at its end, named by VELLOTAGGER_TEST_USER. Run another way, the
// tests add one of their own with useradd on first use, and it stays. Only root can make it
// or become it: without root there is none, and the test skips with a reason that starts
// with "needs root".
inline std::optional<TestUser> secondUser() {
  if (::geteuid() != 0) return std::nullopt;
  const char* given = std::getenv("VELLOTAGGER_TEST_USER");
  const bool theRunsUser = given != nullptr && *given != '\0';
  const std::string name = theRunsUser ? given : "vellotagger-tester";
  if (!theRunsUser && ::getpwnam(name.c_str()) == nullptr) {
    // Tests run side by side: the lock keeps two of them from adding the user at once.
    std::system(
        "flock /tmp/vellotagger-tester.lock sh -c 'id -u vellotagger-tester >/dev/null 2>&1 || "
        "useradd --system --no-create-home --shell /usr/sbin/nologin vellotagger-tester' "
        ">/dev/null 2>&1");
  }
  const struct passwd* entry = ::getpwnam(name.c_str());
  if (entry == nullptr) return std::nullopt;
  return TestUser{name, entry->pw_uid, entry->pw_gid};
}

// In a child process: drops to user (no supplementary groups) or exits with 99.
inline void becomeUser(const TestUser& user) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)
    ::_exit(99);
}

// Runs body in a child process, as user when one is given, and returns its exit code (body's
// result, 0 to 255), or 128 + the signal that ended it. A body still running after
// timeoutSeconds is ended by SIGALRM, so a step that hangs fails the test instead of stopping
// the run.
inline int runInChild(const std::function<int()>& body, const std::optional<TestUser>& user = {},
                      unsigned timeoutSeconds = 30) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(timeoutSeconds);
    if (user) becomeUser(*user);
    ::_exit(body());
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What a step run in a child process told of its end: its code as runInChild gives it, and
// the words it sent back (a failed step's detail), up to 512 bytes.
struct ChildReport {
  int code = -1;
  std::string words;
};

inline ChildReport runReportingInChild(const std::function<int(std::string& words)>& body,
                                       const std::optional<TestUser>& user = {}) {
  int said[2];
  if (::pipe(said) != 0) return {};
  const int code = runInChild(
      [&] {
        std::string words;
        const int result = body(words);
        return ::write(said[1], words.data(), words.size()) < 0 ? 98 : result;
      },
      user);
  ::close(said[1]);
  std::string words(512, '\0');
  const ssize_t got = ::read(said[0], words.data(), words.size());
  words.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  ::close(said[0]);
  return {code, words};
}

}  // namespace vt::test
