// SPDX-License-Identifier: MIT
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

// What has come of a request and is not read yet.
struct Received {
  // Borrowed from serve(), which closes it after the answer; nothing here does.
  int connection;
  std::string bytes;

  // Until the text is among the bytes; false when the connection ends first.
  bool until(const std::string& text) {
    char buffer[4096];
    // The search starts over from the first byte after each read, so a text split between two
    // reads is still found. Whatever came after the text stays in bytes for the next step.
    while (bytes.find(text) == std::string::npos) {
      const ssize_t n = read(connection, buffer, sizeof buffer);
      if (n <= 0) return false;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }
  // Bytes that came along with an earlier read count too, so a body that arrived together with its
  // headers needs no further read, which would wait for data the client has already sent.
  bool atLeast(std::size_t size) {
    char buffer[4096];
    while (bytes.size() < size) {
      const ssize_t n = read(connection, buffer, sizeof buffer);
      if (n <= 0) return false;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }
  void drop(std::size_t size) { bytes.erase(0, std::min(size, bytes.size())); }
};

std::size_t contentLength(const std::string& headers) {
  const std::size_t field = headers.find("Content-Length: ");
  // The 16 is the length of "Content-Length: ", so the number is read from just behind it. Without
  // the field the body counts as empty and nothing more is read.
  return field == std::string::npos ? 0 : std::strtoul(headers.c_str() + field + 16, nullptr, 10);
}

// A body sent in chunks (libcups streams a document so), to its last, empty chunk.
void readChunks(Received& request) {
  for (;;) {
    if (!request.until("\r\n")) return;
    // The size is hexadecimal and strtoul stops at the line end: "1a" gives 26, so 28 bytes are
    // awaited and dropped below, the data and the line break behind it.
    const std::size_t size = std::strtoul(request.bytes.c_str(), nullptr, 16);
    request.drop(request.bytes.find("\r\n") + 2);
    if (size == 0) {
      request.until("\r\n");
      return;
    }
    if (!request.atLeast(size + 2)) return;
    request.drop(size + 2);
  }
}

void writeText(int connection, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text, so the next one goes on from done.
    const ssize_t n = write(connection, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The writer that ippWriteIO calls with each piece of the message; text is the string to fill.
// Returning the full size tells it that the piece was taken.
ssize_t appendIpp(void* text, ipp_uchar_t* bytes, size_t size) {
  static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(bytes), size);
  return static_cast<ssize_t>(size);
}

}  // namespace

CannedWebServer::CannedWebServer(std::string response, AnswerPace pace)
    : response_(std::move(response)), pace_(pace) {
  // The pipe comes before the listener and the thread last, since serve() polls both descriptors
  // from its start.
  if (pipe(stopPipe_) != 0) return;
  listener_ = silentListener();
  if (listener_ >= 0) thread_ = std::thread([this] { serve(); });
}

CannedWebServer::~CannedWebServer() {
  // The byte is never read, so the pipe stays readable: it first ends a slow answer in send() and
  // then the loop in serve(). The descriptors are closed only after the join, as the thread uses
  // them until then.
  if (stopPipe_[1] >= 0) writeText(stopPipe_[1], "x");
  if (thread_.joinable()) thread_.join();
  for (int fd : {listener_, stopPipe_[0], stopPipe_[1]})
    if (fd >= 0) close(fd);
}

std::string CannedWebServer::ippUri(const std::string& path) const {
  return "ipp://" + address() + path;
}

std::string CannedWebServer::address() const {
  return "127.0.0.1:" + std::to_string(portOf(listener_));
}

void CannedWebServer::serve() const {
  pollfd waits[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
  for (int number = 0; poll(waits, 2, -1) > 0 && !(waits[1].revents & POLLIN);) {
    const int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) continue;
    // A connection that brought no full headers is not counted, so it uses up none of the answers
    // that pace_ sends whole.
    if (answer(connection, number)) ++number;
    close(connection);
  }
}

// The whole request is read before the answer, so that closing sends no reset that could
// take the answer with it.
bool CannedWebServer::answer(int connection, int number) const {
  Received request{connection, {}};
  if (!request.until("\r\n\r\n")) return false;
  const std::size_t headersEnd = request.bytes.find("\r\n\r\n");
  const std::string headers = request.bytes.substr(0, headersEnd);
  request.drop(headersEnd + 4);
  // Such a client holds its body back until it gets this line, so it must go out before the body
  // is read.
  if (headers.find("Expect: 100-continue") != std::string::npos)
    writeText(connection, "HTTP/1.1 100 Continue\r\n\r\n");
  if (headers.find("Transfer-Encoding: chunked") != std::string::npos)
    readChunks(request);
  else
    request.atLeast(contentLength(headers));
  send(connection, response_, number);
  return true;
}

void CannedWebServer::send(int connection, const std::string& text, int number) const {
  // With atOnce 2, requests 0 and 1 are answered whole and request 2 is the first to trickle.
  if (pace_.perByte.count() == 0 || number < pace_.atOnce) return writeText(connection, text);
  pollfd stop{stopPipe_[0], POLLIN, 0};
  for (char byte : text) {
    writeText(connection, std::string(1, byte));
    // The poll is the pause between bytes: it returns 0 when the time is up, and anything else,
    // such as the destructor's byte, ends the answer early.
    if (poll(&stop, 1, static_cast<int>(pace_.perByte.count())) != 0) return;
  }
}

std::string ippAnswer(const std::function<void(ipp_t* response)>& add) {
  ipp_t* response = ippNew();
  ippSetVersion(response, 2, 0);
  ippSetStatusCode(response, IPP_STATUS_OK);
  ippSetRequestId(response, 1);
  // IPP wants the charset and then the language as the first attributes of a message, so both go
  // in before add() runs.
  ippAddString(response, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr,
               "utf-8");
  ippAddString(response, IPP_TAG_OPERATION, IPP_TAG_LANGUAGE, "attributes-natural-language",
               nullptr, "en");
  add(response);
  std::string body;
  // The message is written out in full first, because the Content-Length below is the size of the
  // finished body.
  ippWriteIO(&body, appendIpp, 1, nullptr, response);
  ippDelete(response);
  return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace vt::test
