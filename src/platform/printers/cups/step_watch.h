// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace vt {

// Ends a step on a socket that runs past its deadline while bytes keep coming. libcups' waits
// time out only while nothing comes, so a server that answers a byte at a time never lets
// them; at the deadline the socket's reading side is shut, its next read ends, and the step
// fails. A thread of its own does the watching, made at the first step, with every signal
// blocked so that each still reaches the program's own thread.
class StepWatch {
 public:
  using Clock = std::chrono::steady_clock;

  StepWatch() = default;
  ~StepWatch();
  StepWatch(const StepWatch&) = delete;
  StepWatch& operator=(const StepWatch&) = delete;

  void arm(int socket, Clock::time_point deadline);
  void disarm();
  // Whether it shut the socket in the step last armed.
  bool fired() const { return fired_; }

 private:
  void watch();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Clock::time_point> deadline_;
  int socket_ = -1;
  bool ending_ = false;
  std::atomic<bool> fired_ = false;
  std::thread thread_;
};

}  // namespace vt
