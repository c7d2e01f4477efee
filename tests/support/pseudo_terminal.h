// SPDX-License-Identifier: MIT
#pragma once

// A pseudo-terminal for the printer tests: the program writes to its line (the slave, a real
// tty device with a path) and the test reads what arrives at the other end, or does not, to
// stand in for a printer that stops taking data.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace vt::test {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    path_ = ::ptsname(master_);
    // The test's own hold on the line keeps the pseudo-terminal up between the program's
    // opens and lets it read the line's settings.
    line_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~PseudoTerminal() {
    if (line_ >= 0) ::close(line_);
    if (master_ >= 0) ::close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ready() const { return master_ >= 0 && line_ >= 0; }
  // The device path the program opens as its printer, such as /dev/pts/3.
  const std::string& path() const { return path_; }

  struct termios settings() const {
    struct termios modes {};
    ::tcgetattr(line_, &modes);
    return modes;
  }

  // Fills the line until it takes nothing more, as a printer that stopped reading. The kernel
  // moves bytes on to the other end's buffer a moment after a write, making room again, so
  // the line counts as full once it has had no room for a while.
  bool fill() const {
    const int filler = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (filler < 0) return false;
    const std::string block(4096, 'F');
    for (bool room = true; room;) {
      for (std::size_t size : {block.size(), std::size_t{1}})
        while (::write(filler, block.data(), size) > 0) {
        }
      struct pollfd watched {
        filler, POLLOUT, 0
      };
      room = ::poll(&watched, 1, 100) > 0;
    }
    ::close(filler);
    return true;
  }

  // The printer says XOFF: the line takes nothing more, at once and for good, as long as its
  // settings keep flow control on (IXON, as a fresh line has it).
  bool stopTakingData() const { return ::write(master_, "\x13", 1) == 1; }

  // Everything the line has carried so far. The test writes a marker of its own after it
  // and reads up to the marker, so nothing that is still on its way is missed.
  std::string drain(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
    constexpr std::string_view Marker = "<<end of the test's reading>>";
    if (::write(line_, Marker.data(), Marker.size()) != static_cast<ssize_t>(Marker.size()))
      return "(the marker could not be written)";
    std::string arrived = readUntil(timeout, [&](const std::string& bytes) {
      return bytes.size() >= Marker.size() &&
             bytes.compare(bytes.size() - Marker.size(), Marker.size(), Marker) == 0;
    });
    const std::size_t end = arrived.rfind(Marker);
    return end == std::string::npos ? arrived + "(no marker)" : arrived.substr(0, end);
  }

 private:
  template <typename Done>
  std::string readUntil(std::chrono::milliseconds timeout, Done done) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string arrived;
    while (!done(arrived)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      struct pollfd watched {
        master_, POLLIN, 0
      };
      if (::poll(&watched, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[65536];
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0) break;
      arrived.append(buffer, static_cast<std::size_t>(got));
    }
    return arrived;
  }

  int master_ = -1;
  int line_ = -1;
  std::string path_;
};

}  // namespace vt::test
