#include "platform/printers/cups/connect_failure.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vt {

namespace {

// The outcome of one connection attempt: 0 once connected, else the errno it failed with.
int tryConnect(const sockaddr* address, socklen_t length, int family, int milliseconds) {
  const int fd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  int error = connect(fd, address, length) == 0 ? 0 : errno;
  if (error == EINPROGRESS) {
    pollfd wait{fd, POLLOUT, 0};
    const int ready = poll(&wait, 1, milliseconds);
    socklen_t size = sizeof error;
    if (ready <= 0)
      error = ETIMEDOUT;
    else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
      error = errno;
  }
  close(fd);
  return error;
}

int tryLocalSocket(const std::string& path, int milliseconds) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return ENAMETOOLONG;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return tryConnect(reinterpret_cast<const sockaddr*>(&address), sizeof address, AF_UNIX,
                    milliseconds);
}

std::string describe(int error, const std::string& name, StallLimit limit) {
  switch (error) {
    case ECONNREFUSED:
      return "connection refused by " + name;
    case ETIMEDOUT:
      return name + ": no answer for " + secondsText(limit);
    default:
      return name + ": " + std::strerror(error);
  }
}

}  // namespace

std::string endpointName(const std::string& host, int port) {
  return host.starts_with('/') ? host : host + ":" + std::to_string(port);
}

std::string connectFailure(const std::string& host, int port, StallLimit limit,
                           int millisecondsLeft) {
  const std::string name = endpointName(host, port);
  if (millisecondsLeft <= 0) return describe(ETIMEDOUT, name, limit);
  if (host.starts_with('/')) return describe(tryLocalSocket(host, millisecondsLeft), name, limit);
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int failure = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found))
    return host + ": " + (failure == EAI_NONAME ? "no such host name" : gai_strerror(failure));
  int error = ETIMEDOUT;
  for (const addrinfo* each = found; each && error != 0; each = each->ai_next)
    error = tryConnect(each->ai_addr, each->ai_addrlen, each->ai_family, millisecondsLeft);
  freeaddrinfo(found);
  // It answers now: what failed before is not known.
  if (error == 0) return name + ": the connection failed";
  return describe(error, name, limit);
}

}  // namespace vt
