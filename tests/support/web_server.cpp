/*
 * Serves one fixed response over loopback from a background thread. The constructor opens a stop
 * pipe and a listening socket before it starts the thread, which polls both and handles one
 * connection at a time. The destructor writes to the pipe to end that loop, joins the thread and
 * closes the descriptors last, since the thread uses them until it ends.
 */
#include "support/web_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/private_cups.h"

namespace vt::test {

namespace {

// The request's headers, and as much of the body as came with them.
std::string readHeaders(int connection) {
  std::string request;
  char buffer[4096];
  // The search covers everything gathered so far, so a blank line split between two reads is still
  // found.
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = read(connection, buffer, sizeof buffer);
    if (n <= 0) break;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  return request;
}

std::size_t contentLength(const std::string& headers) {
  const std::size_t field = headers.find("Content-Length: ");
  // 16 is the length of the field name with its colon and blank, so the conversion starts at the
  // digits.
  return field == std::string::npos ? 0 : std::strtoul(headers.c_str() + field + 16, nullptr, 10);
}

void readRest(int connection, std::size_t left) {
  char buffer[4096];
  while (left > 0) {
    const ssize_t n = read(connection, buffer, sizeof buffer);
    if (n <= 0) return;
    // The smaller of the two is taken off, as the unsigned count would wrap if more bytes came
    // than were announced.
    left -= std::min(left, static_cast<std::size_t>(n));
  }
}

void writeText(int connection, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(connection, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

CannedWebServer::CannedWebServer(std::string response) : response_(std::move(response)) {
  if (pipe(stopPipe_) != 0) return;
  listener_ = silentListener();
  if (listener_ >= 0) thread_ = std::thread([this] { serve(); });
}

CannedWebServer::~CannedWebServer() {
  if (stopPipe_[1] >= 0) writeText(stopPipe_[1], "x");
  if (thread_.joinable()) thread_.join();
  for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
    if (fd >= 0) close(fd);
}

std::string CannedWebServer::ippUri(const std::string& path) const {
  return "ipp://127.0.0.1:" + std::to_string(portOf(listener_)) + path;
}

void CannedWebServer::serve() const {
  pollfd waits[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
  while (poll(waits, 2, -1) > 0 && !(waits[1].revents & POLLIN)) {
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    answer(connection);
    close(connection);
  }
}

// The whole request is read before the answer, so that closing sends no reset that could
// take the answer with it.
void CannedWebServer::answer(int connection) const {
  const std::string request = readHeaders(connection);
  const std::size_t headersEnd = request.find("\r\n\r\n");
  if (headersEnd == std::string::npos) return;
  const std::string headers = request.substr(0, headersEnd);
  if (headers.find("Expect: 100-continue") != std::string::npos)
    writeText(connection, "HTTP/1.1 100 Continue\r\n\r\n");
  // The 4 is the CR LF CR LF that ends the headers: with headersEnd 200 and 260 bytes read, 56
  // bytes of the body are already here.
  const std::size_t received = request.size() - headersEnd - 4;
  const std::size_t length = contentLength(headers);
  if (length > received) readRest(connection, length - received);
  writeText(connection, response_);
}

}  // namespace vt::test
