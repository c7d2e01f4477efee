// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "core/stall_limit.h"

namespace vt {

// A FIFO, a socket or a device (a terminal line, a printer port) goes at its partner's pace;
// a partner that stops would block a read or a write for ever, with the screen frozen and no
// key taken. Such descriptors are used without blocking, and a step that makes no progress
// for the stall limit fails.

// Opens path without waiting for a FIFO's partner or a line's carrier, so one that never
// comes cannot hang the program; the descriptor then blocks as usual, except a FIFO's, a
// socket's or a device's. Returns the descriptor, or -1 with errno set.
int openWithoutWaiting(const char* path, int flags, unsigned permissions = 0);

// A FIFO opened for reading without waiting reads as its end until a writer has come. Waits,
// within the stall limit, until one has written or has come and gone; false when none came.
bool waitForWriter(int fd, StallLimit limit);

// Tries a step that no descriptor can be polled for (taking a lock another job holds) again
// every few milliseconds, for the stall limit at most. The step returns 0 when done, EAGAIN to
// be tried again, or another errno; ETIMEDOUT comes once the limit has passed.
int retryWithinStallLimit(StallLimit limit, const std::function<int()>& step);

// The time a descriptor has gone without progress since the last byte it gave or took.
// Async-signal-safe.
class StallTimer {
 public:
  explicit StallTimer(StallLimit limit) : limit_(limit.milliseconds) {}
  // After EAGAIN: waits until fd can give bytes (forWriting false) or take them. False once
  // the stall limit has passed without progress, even where fd is ready by then.
  bool wait(int fd, bool forWriting);
  void progressed() { started_ = false; }

 private:
  long limit_;
  bool started_ = false;
  bool readyBefore_ = false;  // the last wait said ready, and still nothing moved
  long since_ = 0;            // milliseconds on the monotonic clock
};

}  // namespace vt
