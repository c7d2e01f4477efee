// SPDX-License-Identifier: MIT
#pragma once

// What a process is doing, as /proc shows it: for a test that must act only once the program
// has reached a given step, such as waiting for a FIFO's writer, rather than after a guess at
// how long that takes.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vt::test {

// Whether the process has the file at path open. The file is compared by its inode, as
// std::filesystem::equivalent does for plain files only.
inline bool hasOpen(pid_t pid, const std::string& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return false;
  std::error_code error;
  std::filesystem::directory_iterator fd("/proc/" + std::to_string(pid) + "/fd", error);
  for (; !error && fd != std::filesystem::directory_iterator(); fd.increment(error)) {
    struct stat opened {};
    if (::stat(fd->path().c_str(), &opened) == 0 && opened.st_dev == file.st_dev &&
        opened.st_ino == file.st_ino)
      return true;
  }
  return false;
}

// Whether the thread (a process's first thread has the process's id) sleeps in poll: by the
// kernel function it waits in or, where the kernel keeps that to itself, by its system call.
inline bool sleepsInPoll(pid_t pid, pid_t thread) {
  const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread);
  std::string waitsIn;
  if (std::ifstream(task + "/wchan") >> waitsIn && waitsIn.find("poll") != std::string::npos)
    return true;
  long call = -1;
  std::ifstream(task + "/syscall") >> call;
#ifdef SYS_poll
  if (call == SYS_poll) return true;
#endif
  return call == SYS_ppoll;
}

// Whether the process waits in poll with the file at path open: a program waiting for the
// partner of a FIFO or a device.
inline bool waitsWithOpen(pid_t pid, const std::string& path) {
  return hasOpen(pid, path) && sleepsInPoll(pid, pid);
}

}  // namespace vt::test
