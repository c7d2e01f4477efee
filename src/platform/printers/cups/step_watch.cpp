// SPDX-License-Identifier: MIT
#include "platform/printers/cups/step_watch.h"

#include <signal.h>
#include <sys/socket.h>

namespace vt {

StepWatch::~StepWatch() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  // The flag was set under the mutex, so the watcher cannot miss it between its test and its wait;
  // the join then keeps the members alive until it has returned.
  changed_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void StepWatch::arm(int socket, Clock::time_point deadline) {
  {
    const std::lock_guard lock(mutex_);
    socket_ = socket;
    deadline_ = deadline;
    fired_ = false;
  }
  if (!thread_.joinable()) {
    sigset_t all, previous;
    sigfillset(&all);
    // A new thread inherits its creator's signal mask, so the mask is filled before the thread
    // starts and put back after.
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    thread_ = std::thread([this] { watch(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  changed_.notify_one();
}

void StepWatch::disarm() {
  {
    const std::lock_guard lock(mutex_);
    deadline_.reset();
  }
  changed_.notify_one();
}

void StepWatch::watch() {
  std::unique_lock lock(mutex_);
  while (!ending_) {
    if (!deadline_) {
      changed_.wait(lock);
    } else if (Clock::now() < *deadline_) {
      changed_.wait_until(lock, *deadline_);
    } else {
      // Done under the mutex: once disarm() returns, no late shutdown can hit the socket's number,
      // and fired() is settled.
      shutdown(socket_, SHUT_RD);
      fired_ = true;
      deadline_.reset();
    }
  }
}

}  // namespace vt
