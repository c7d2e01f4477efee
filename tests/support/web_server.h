// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <cups/ipp.h>

namespace vt::test {

// How a CannedWebServer answers: the first `atOnce` requests whole, every later one a byte at
// a time, `perByte` apart (a printer or print server that answers, but at a trickle). A pace
// of zero sends every answer whole.
struct AnswerPace {
  std::chrono::milliseconds perByte{0};
  int atOnce = 0;
};

// A web server on a loopback port that answers every request with the same response (status
// line, headers and body, as written), until it is destroyed: an address that answers, but
// not as a printer, or, with ippAnswer, as a printer that says the same to every question.
class CannedWebServer {
 public:
  explicit CannedWebServer(std::string response, AnswerPace pace = {});
  ~CannedWebServer();
  CannedWebServer(const CannedWebServer&) = delete;
  CannedWebServer& operator=(const CannedWebServer&) = delete;

  bool listening() const { return listener_ >= 0; }
  // ipp://127.0.0.1:PORT followed by the path.
  std::string ippUri(const std::string& path) const;
  // 127.0.0.1:PORT, for CUPS_SERVER.
  std::string address() const;

 private:
  void serve() const;
  // The answer to the request on the connection, its number counted from 0; false when the
  // connection brought none.
  bool answer(int connection, int number) const;
  void send(int connection, const std::string& text, int number) const;

  std::string response_;
  AnswerPace pace_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};

// An HTTP answer carrying an IPP response of status successful-ok, with the attributes that
// `add` puts in it, the connection closed after it.
std::string ippAnswer(const std::function<void(ipp_t* response)>& add);

}  // namespace vt::test
