// SPDX-License-Identifier: MIT
#include "platform/printers/tcp_connect.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/pipe_wait.h"

namespace vt {

namespace {

// Waits within the limit until a non-blocking connect ends: 0 or its errno, ETIMEDOUT when it
// did not end in time.
int finishConnect(int fd, StallLimit limit) {
  StallTimer stall(limit);
  for (;;) {
    // The wait is for room to write, because a socket becomes writable when its connect ends,
    // whether it succeeded or failed.
    if (!stall.wait(fd, true)) return ETIMEDOUT;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    if (error != 0) return error;
    // No pending error does not yet prove a connection. Only a connected socket has a peer, so
    // ENOTCONN means the connect is still under way and the loop waits again.
    sockaddr_storage peer{};
    socklen_t peerSize = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0) return 0;
    if (errno != ENOTCONN) return errno;
  }
}

}  // namespace

Connection connectTo(const SocketAddress& address, StallLimit limit) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int error = ::getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, &found)) {
    return {-1, "cannot find " + address.host + " (" + ::gai_strerror(error) + ")"};
  }
  // Each failed address overwrites this, so the message tells of the last one tried: a timeout
  // followed by a refusal reads as "connection refused".
  int last = ECONNREFUSED;
  for (const addrinfo* at = found; at; at = at->ai_next) {
    const int fd =
        ::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
    if (fd < 0) {
      last = errno;
      continue;
    }
    int error = ::connect(fd, at->ai_addr, at->ai_addrlen) == 0 ? 0 : errno;
    // Each address starts a StallTimer of its own, so a silent first address leaves the next one
    // its full limit.
    if (error == EINPROGRESS) error = finishConnect(fd, limit);
    if (error == 0) {
      ::freeaddrinfo(found);
      // The caller now owns the descriptor and must close it; it is still non-blocking.
      return {fd, {}};
    }
    ::close(fd);
    last = error;
  }
  ::freeaddrinfo(found);
  const std::string where = address.text();
  if (last == ETIMEDOUT) return {-1, noAnswerFrom(address, limit)};
  if (last == ECONNREFUSED) return {-1, "connection refused by " + where};
  return {-1, where + ": " + std::strerror(last)};
}

std::string noAnswerFrom(const SocketAddress& address, StallLimit limit) {
  return "no answer from " + address.text() + " within " + secondsText(limit);
}

}  // namespace vt
