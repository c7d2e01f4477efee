// SPDX-License-Identifier: MIT
#include "e2e/slow_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "e2e/test_files.h"

namespace vt::e2e {

// Creates the FIFO, opens its read end without waiting for a writer and drains it on a thread.
// received() touches bytes_ only after done_ is set, so the thread and the test don't use it at
// once.
SlowPrinter::SlowPrinter(const std::string& path, std::size_t bytesAtATime) : chunk_(bytesAtATime) {
  EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
  fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  thread_ = std::thread([this] { read(); });
}

SlowPrinter::~SlowPrinter() {
  stop_ = true;
  thread_.join();
  close(fd_);
}

std::string SlowPrinter::received() {
  EXPECT_TRUE(waitUntil([this] { return done_.load(); })) << "the program kept the FIFO open";
  return done_ ? bytes_ : std::string();
}

// A FIFO's read end hangs up only once a writer has opened and closed it.
void SlowPrinter::read() {
  std::string buffer(1 << 16, '\0');
  while (!stop_) {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    const std::size_t wanted = hurry_ ? buffer.size() : chunk_;
    const ssize_t got = ::read(fd_, buffer.data(), wanted);
    if (got > 0) bytes_.append(buffer.data(), static_cast<std::size_t>(got));
    // Data and the hang-up can be reported together, so the loop ends only when a read brings
    // nothing more; breaking on POLLHUP alone would lose the tail.
    if (got <= 0 && (ready.revents & POLLHUP)) break;
    if (!hurry_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  done_ = true;
}

}  // namespace vt::e2e
