// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace vt::e2e {

// The reading end of a FIFO that stands for a slow printer: `bytesAtATime` every 20 ms until
// it is told to hurry, then all it is given until the program closes its end. It is there
// before the program opens the FIFO, so the program's open finds a reader.
class SlowPrinter {
 public:
  SlowPrinter(const std::string& path, std::size_t bytesAtATime);
  ~SlowPrinter();
  SlowPrinter(const SlowPrinter&) = delete;
  SlowPrinter& operator=(const SlowPrinter&) = delete;

  void hurry() { hurry_ = true; }
  // All it got, once the program has closed its end; fails the test when it never does.
  std::string received();

 private:
  void read();

  std::size_t chunk_;
  int fd_ = -1;
  std::atomic<bool> hurry_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::string bytes_;
  std::thread thread_;
};

}  // namespace vt::e2e
