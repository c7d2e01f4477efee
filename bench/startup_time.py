#!/usr/bin/env python3
"""Time from start to the complete main screen.

Starts the binary in a pseudo-terminal of its own (80x25, TERM=tmux-256color, C.UTF-8)
again and again and times each run from the fork to the moment the bytes read hold the
whole main screen: the footer text and both corners of the status frame's bottom row.
Then it quits the program with "q" and waits for it to end.

Usage: bench/startup_time.py [BINARY] [RUNS]   (default build/release/vellotagger, 50)
"""

import fcntl
import os
import select
import statistics
import struct
import sys
import termios
import time

FOOTER = "Press the number or letter of a command."  # the blank before it is not sent
FRAME_CORNERS = ("\u255a", "\u255d")  # the status frame closes the screen: ╚ and ╝
TIMEOUT = 5.0


def screen_complete(text):
    # The title frame has the same corners; the status frame brings the second of each.
    return FOOTER in text and all(text.count(corner) >= 2 for corner in FRAME_CORNERS)


def read_until(fd, done, deadline):
    data = b""
    while not done(data):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise TimeoutError("no complete screen; last bytes: %r" % data[-200:])
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # EIO: the program has closed the terminal
            chunk = b""
        if not chunk:
            raise EOFError("the program ended before its screen was complete")
        data += chunk
    return data


def drain(fd, deadline):
    while time.monotonic() < deadline:
        if not select.select([fd], [], [], deadline - time.monotonic())[0]:
            return
        try:
            if not os.read(fd, 65536):
                return
        except OSError:
            return


def one_run(binary):
    environment = {"PATH": "/usr/bin:/bin", "HOME": os.environ.get("HOME", "/tmp"),
                   "TERM": "tmux-256color", "LANG": "C.UTF-8"}
    start = time.perf_counter()
    pid, fd = os.forkpty()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        try:
            os.execve(binary, [binary], environment)
        finally:
            os._exit(127)
    try:
        read_until(fd, lambda data: screen_complete(data.decode("utf-8", "replace")),
                   time.monotonic() + TIMEOUT)
        elapsed = time.perf_counter() - start
        os.write(fd, b"q")
        drain(fd, time.monotonic() + TIMEOUT)
    finally:
        os.close(fd)
        _, status = os.waitpid(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("the program ended with status %d" % os.waitstatus_to_exitcode(status))
    return elapsed * 1000


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release/vellotagger")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    if not os.access(binary, os.X_OK):
        sys.exit("no executable at " + binary)
    one_run(binary)  # warm the page cache
    times = sorted(one_run(binary) for _ in range(runs))
    tenth = times[len(times) // 10]
    ninetieth = times[min(len(times) - 1, len(times) * 9 // 10)]
    print("start to complete main screen, %d runs (ms)" % runs)
    print("%-8s %-8s %-8s %-8s %-8s" % ("min", "p10", "median", "p90", "max"))
    print("%-8.2f %-8.2f %-8.2f %-8.2f %-8.2f" %
          (times[0], tenth, statistics.median(times), ninetieth, times[-1]))


if __name__ == "__main__":
    main()
