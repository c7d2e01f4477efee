#pragma once

#include <string>
#include <thread>

namespace vt::test {

// A web server on a loopback port that answers every request with the same response (status
// line, headers and body, as written), until it is destroyed: an address that answers, but
// not as a printer.
class CannedWebServer {
 public:
  explicit CannedWebServer(std::string response);
  ~CannedWebServer();
  CannedWebServer(const CannedWebServer&) = delete;
  CannedWebServer& operator=(const CannedWebServer&) = delete;

  bool listening() const { return listener_ >= 0; }
  // ipp://127.0.0.1:PORT followed by the path.
  std::string ippUri(const std::string& path) const;

 private:
  void serve() const;
  void answer(int connection) const;

  std::string response_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace vt::test
