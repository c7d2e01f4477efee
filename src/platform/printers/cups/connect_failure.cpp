// SPDX-License-Identifier: MIT
#include "platform/printers/cups/connect_failure.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printers/tcp_connect.h"

namespace vt {

namespace {

SocketAddress addressOf(const std::string& host, int port) {
  return {host, std::to_string(port)};
}

// A local socket connects or fails at once.
std::string localSocketFailure(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its closing zero must both fit: where sun_path has 108 bytes, 107 characters pass
  // and 108 are refused. The copy below relies on this.
  if (path.size() >= sizeof address.sun_path) return path + ": " + std::strerror(ENAMETOOLONG);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return path + ": " + std::strerror(errno);
  // errno is kept before close(), which may change it.
  const int error =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
  close(fd);
  if (error == ECONNREFUSED) return "connection refused by " + path;
  // Zero means that the socket accepts connections now, so strerror would report success for a
  // failure.
  return path + ": " + (error == 0 ? "the connection failed" : std::strerror(error));
}

}  // namespace

std::string endpointName(const std::string& host, int port) {
  return host.starts_with('/') ? host : addressOf(host, port).text();
}

std::string connectFailure(const std::string& host, int port, StallLimit limit, bool timedOut) {
  // A host that begins with a slash is a socket path; port, limit and timedOut play no part.
  if (host.starts_with('/')) return localSocketFailure(host);
  const SocketAddress address = addressOf(host, port);
  // The limit has been used up already, so the address is not tried again.
  if (timedOut) return noAnswerFrom(address, limit);
  const Connection connection = connectTo(address, limit);
  // On success the descriptor belongs to this function, which only wanted the reason and closes
  // it.
  if (connection.fd < 0) return connection.problem;
  // It answers now: what failed before is not known.
  close(connection.fd);
  return address.text() + ": the connection failed";
}

}  // namespace vt
