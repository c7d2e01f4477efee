#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Time from start to the complete main screen, and what the idle screen holds.

Starts the binary in a pseudo-terminal of its own (80x25, TERM=tmux-256color, C.UTF-8)
again and again and times each run from the fork to the moment the bytes read hold the
whole main screen: the footer text and both corners of the status frame's bottom row.
On the complete screen it reads the process's resident memory (VmRSS), counts the shared
objects it has mapped, and checks that the printing module is not among them: the idle
screen must not pay for printing. Then it quits the program with "q" and waits for it.

With --compare, nano (nano -I, no rc files, no file) is measured the same way, its screen
complete once its last help item ("Go To Line") is drawn, and the program's median start-up
is set against nano's plus 20%, its memory against 5 MB.

Usage: bench/startup_time.py [--compare] [BINARY] [RUNS]
       (default build/release/vellotagger, 50 runs)
"""

import fcntl
import os
import select
import shutil
import statistics
import struct
import sys
import termios
import time

FOOTER = "Press the number or letter of a command."  # the blank before it is not sent
FRAME_CORNERS = ("\u255a", "\u255d")  # the status frame closes the screen: ╚ and ╝
NANO_LAST_ITEM = "Go To Line"
MODULE = "libvellotagger-printing"
TIMEOUT = 5.0
ALLOWED_OVER_NANO = 1.20
MEMORY_LIMIT_KB = 5 * 1024


def vellotagger_complete(text):
    # The title frame has the same corners; the status frame brings the second of each.
    return FOOTER in text and all(text.count(corner) >= 2 for corner in FRAME_CORNERS)


def nano_complete(text):
    return NANO_LAST_ITEM in text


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


def resident_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def shared_objects(pid):
    """The shared objects mapped into the process, by path."""
    objects = set()
    with open("/proc/%d/maps" % pid) as maps:
        for line in maps:
            fields = line.split(None, 5)
            if len(fields) == 6 and ".so" in os.path.basename(fields[5].strip()):
                objects.add(fields[5].strip())
    return objects


def one_run(argv, complete, quit_bytes):
    """Milliseconds to the complete screen, and the idle process's RSS and shared objects."""
    environment = {"PATH": "/usr/bin:/bin", "HOME": os.environ.get("HOME", "/tmp"),
                   "TERM": "tmux-256color", "LANG": "C.UTF-8"}
    start = time.perf_counter()
    pid, fd = os.forkpty()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        try:
            os.execve(argv[0], argv, environment)
        finally:
            os._exit(127)
    try:
        read_until(fd, lambda data: complete(data.decode("utf-8", "replace")),
                   time.monotonic() + TIMEOUT)
        elapsed = time.perf_counter() - start
        memory = resident_kb(pid)
        objects = shared_objects(pid)
        os.write(fd, quit_bytes)
        drain(fd, time.monotonic() + TIMEOUT)
    finally:
        os.close(fd)
        _, status = os.waitpid(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("%s ended with status %d" % (argv[0], os.waitstatus_to_exitcode(status)))
    return elapsed * 1000, memory, objects


class Program:
    def __init__(self, name, argv, complete, quit_bytes):
        self.name, self.argv, self.complete, self.quit_bytes = name, argv, complete, quit_bytes
        self.results = []

    def run(self):
        return one_run(self.argv, self.complete, self.quit_bytes)

    def report(self):
        times = sorted(r[0] for r in self.results)
        memory = statistics.median(r[1] for r in self.results)
        tenth = times[len(times) // 10]
        ninetieth = times[min(len(times) - 1, len(times) * 9 // 10)]
        print("%-12s %-8.2f %-8.2f %-8.2f %-8.2f %-8.2f %-9.1f %d" %
              (self.name, times[0], tenth, statistics.median(times), ninetieth, times[-1],
               memory / 1024, len(self.results[-1][2])))
        return statistics.median(times), memory, self.results[-1][2]


def measure(programs, runs):
    """Runs the programs in turn, so that a change of the machine's load hits them alike."""
    for program in programs:
        program.run()  # warm the page cache
    for _ in range(runs):
        for program in programs:
            program.results.append(program.run())
    return [program.report() for program in programs]


def main():
    arguments = sys.argv[1:]
    compare = "--compare" in arguments
    arguments = [a for a in arguments if a != "--compare"]
    binary = os.path.abspath(arguments[0] if arguments else "build/release/vellotagger")
    runs = int(arguments[1]) if len(arguments) > 1 else 50
    if not os.access(binary, os.X_OK):
        sys.exit("no executable at " + binary)
    nano = shutil.which("nano")
    if compare and not nano:
        sys.exit("--compare needs nano (apt-get install nano)")

    print("start to complete screen over %d runs (ms), idle RSS (MB), shared objects" % runs)
    print("%-12s %-8s %-8s %-8s %-8s %-8s %-9s %s" %
          ("", "min", "p10", "median", "p90", "max", "RSS", "objects"))
    programs = [Program("vellotagger", [binary], vellotagger_complete, b"q")]
    if compare:
        programs.append(Program("nano", [nano, "-I"], nano_complete, b"\x18"))
    reports = measure(programs, runs)
    started, memory, objects = reports[0]
    loaded = [o for o in objects if MODULE in o]
    if loaded:
        sys.exit("the idle screen has loaded the printing module: " + loaded[0])
    failed = memory > MEMORY_LIMIT_KB
    if compare:
        limit = reports[1][0] * ALLOWED_OVER_NANO
        print("vellotagger's median start-up %.2f ms against nano's plus 20%%, %.2f ms: %s" %
              (started, limit, "within" if started <= limit else "OVER"))
        failed = failed or started > limit
    print("idle RSS %.1f MB against %.0f MB: %s" %
          (memory / 1024, MEMORY_LIMIT_KB / 1024, "within" if memory <= MEMORY_LIMIT_KB else "OVER"))
    print("printing module loaded at start: no")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
