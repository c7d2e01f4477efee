// SPDX-License-Identifier: MIT
#pragma once

// A network printer that takes raw data, on a loopback port: what the program's socket://
// printer reaches in the tests.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace vt::test {

class RawListener {
 public:
  enum class Reading { All, Nothing };
  // On 127.0.0.1, or ::1 with ipv6. A listener that reads nothing takes connections and
  // leaves their bytes where they are, with a receive buffer as small as the system allows.
  explicit RawListener(Reading reading = Reading::All, bool ipv6 = false) : reading_(reading) {
    if (::pipe(stop_) != 0) return;
    fd_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    if (reading_ == Reading::Nothing) {
      const int small = 1;
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    }
    sockaddr_storage address{};
    socklen_t size = 0;
    if (ipv6) {
      auto& in6 = reinterpret_cast<sockaddr_in6&>(address);
      in6.sin6_family = AF_INET6;
      in6.sin6_addr = in6addr_loopback;
      size = sizeof in6;
    } else {
      auto& in = reinterpret_cast<sockaddr_in&>(address);
      in.sin_family = AF_INET;
      in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      size = sizeof in;
    }
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 8) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                       : reinterpret_cast<sockaddr_in&>(address).sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~RawListener() {
    if (stop_[1] >= 0) ::close(stop_[1]);
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    if (stop_[0] >= 0) ::close(stop_[0]);
  }
  RawListener(const RawListener&) = delete;
  RawListener& operator=(const RawListener&) = delete;

  bool listening() const { return fd_ >= 0; }
  int port() const { return port_; }

  // The bytes of every connection so far, once `connections` of them have ended (a probe's
  // connection brings none); what came when they have not ended within a minute.
  std::string received(int connections) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, std::chrono::minutes(1), [&] { return endedCount_ >= connections; });
    return bytes_;
  }
  int connections() {
    std::lock_guard lock(mutex_);
    return acceptedCount_;
  }

 private:
  bool stopped(int fd) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    ::poll(fds, 2, -1);
    return fds[1].revents != 0;
  }
  void serve() {
    while (!stopped(fd_)) {
      const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      {
        std::lock_guard lock(mutex_);
        ++acceptedCount_;
      }
      if (reading_ == Reading::Nothing) {
        held_.push_back(connection);  // closed when the listener ends
        continue;
      }
      char buffer[4096];
      for (;;) {
        if (stopped(connection)) break;
        const ssize_t n = ::read(connection, buffer, sizeof buffer);
        if (n <= 0) break;
        std::lock_guard lock(mutex_);
        bytes_.append(buffer, static_cast<std::size_t>(n));
      }
      ::close(connection);
      std::lock_guard lock(mutex_);
      ++endedCount_;
      ended_.notify_all();
    }
    for (int connection : held_) ::close(connection);
  }

  Reading reading_;
  int fd_ = -1;
  int port_ = 0;
  int stop_[2] = {-1, -1};
  std::thread thread_;
  std::vector<int> held_;
  std::mutex mutex_;
  std::condition_variable ended_;
  std::string bytes_;
  int acceptedCount_ = 0;
  int endedCount_ = 0;
};

// A loopback port with nothing listening on it, held for as long as the object lives: a
// connection there is refused.
class ClosedPort {
 public:
  ClosedPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~ClosedPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace vt::test
