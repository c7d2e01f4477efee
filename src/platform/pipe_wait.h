#pragma once

namespace vt {

// A FIFO or a socket goes at its partner's pace; a partner that stops would block a read or
// a write for ever, with the screen frozen and no key taken. Such descriptors are used
// without blocking, and each next byte gets this long before the step fails.
constexpr int PipeStallMilliseconds = 10000;

bool isPipeOrSocket(int fd);
// Whether fd can give bytes (forWriting false) or take them, within PipeStallMilliseconds.
bool waitForPipe(int fd, bool forWriting);

}  // namespace vt
