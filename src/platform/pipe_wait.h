#pragma once

namespace vt {

// A FIFO or a socket goes at its partner's pace; a partner that stops would block a read or
// a write for ever, with the screen frozen and no key taken. Such descriptors are used
// without blocking, and each next byte gets the stall limit before the step fails.
constexpr int DefaultStallMilliseconds = 10000;
int stallMilliseconds();
// For tests, which need not wait the real limit out.
void setStallMilliseconds(int milliseconds);

bool isPipeOrSocket(int fd);
// Opens path without waiting for a FIFO's partner, so one that never comes cannot hang the
// program; the descriptor then blocks as usual, except a FIFO's or a socket's. Returns the
// descriptor, or -1 with errno set.
int openWithoutWaiting(const char* path, int flags, unsigned permissions = 0);
// Whether fd can give bytes (forWriting false) or take them, within the stall limit.
bool waitForPipe(int fd, bool forWriting);

}  // namespace vt
