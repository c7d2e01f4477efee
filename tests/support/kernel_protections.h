// SPDX-License-Identifier: MIT
#pragma once

// The kernel's own guards of shared folders such as /tmp (fs.protected_symlinks,
// fs.protected_regular, fs.protected_fifos), switched off while the object lives, so that a
// test sees what the program itself does with another user's file there. Only root can switch
// them; without root the object is not active and the test skips with a reason that starts
// with "needs root".
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <string>
#include <utility>

namespace vt::test {

class KernelProtectionsOff {
 public:
  KernelProtectionsOff() {
    if (::geteuid() != 0) {
      problem_ = "needs root to switch the kernel's shared-folder protections off";
      return;
    }
    // Tests run side by side: one at a time switches, so each puts back what it found.
    lock_ = ::open("/tmp/vellotagger-protections.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0) {
      problem_ = "the lock of the kernel's protections could not be taken";
      return;
    }
    for (auto& [name, value] : saved_) {
      std::ifstream in(path(name));
      if (!(in >> value) || (value != "0" && !put(name, "0"))) {
        problem_ = "sysctl fs." + std::string(name) + " cannot be set here";
        return;
      }
    }
  }
  ~KernelProtectionsOff() {
    for (const auto& [name, value] : saved_)
      if (!value.empty()) put(name, value);
    if (lock_ >= 0) ::close(lock_);
  }
  KernelProtectionsOff(const KernelProtectionsOff&) = delete;
  KernelProtectionsOff& operator=(const KernelProtectionsOff&) = delete;

  // Empty once the protections are off; else why they are not.
  const std::string& problem() const { return problem_; }

 private:
  static std::string path(const char* name) { return std::string("/proc/sys/fs/") + name; }
  static bool put(const char* name, const std::string& value) {
    std::ofstream out(path(name));
    out << value << "\n";
    out.close();
    return static_cast<bool>(out);
  }

  int lock_ = -1;
  std::string problem_;
  std::array<std::pair<const char*, std::string>, 3> saved_{{
      {"protected_symlinks", ""},
      {"protected_regular", ""},
      {"protected_fifos", ""},
  }};
};

}  // namespace vt::test
