#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A burst of 10,000 keys into message line 1, then a save, against nano and vim.

Each program runs in a private tmux server (80x25, TERM=tmux-256color, C.UTF-8). The keys
are pasted in one piece, as a terminal pastes without bracketing: ten digits, then again and
again End, a letter, x, Backspace, Home and Delete, which keep a line of ten characters. The
save follows in the same paste (vellotagger: Enter, S, the name, Enter; nano: Ctrl+O, Enter;
vim: the keys in insert mode, then Esc and :w). Timed from the paste to the moment the file
holds the expected line, median of RUNS. With strace installed, one more run of each counts
the program's read and write calls.

Usage: bench/paste_keys.py [BINARY] [RUNS]   (default build/release/vellotagger, 5)
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

KEYS = 10000
TIMEOUT = 20.0
FOOTER = "Press the number or letter of a command."


def burst():
    letters = "abcdefghijklmnopqrstuvwxyz"
    keys, line = "0123456789", "0123456789"
    for unit in range((KEYS - 10) // 6):
        letter = letters[unit % len(letters)]
        keys += "\033[4~" + letter + "x\x7f\033[1~\033[3~"
        line = line[1:] + letter
    return keys, line


class Pane:
    def __init__(self, work, command):
        self.socket = os.path.join(work, "tmux.sock")
        environment = ("env -i PATH=/usr/bin:/bin HOME=%s TERM=tmux-256color LANG=C.UTF-8 "
                       % work)
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "main", "-x", "80", "-y", "25",
                  "-c", work, environment + command)

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-S", self.socket] + list(arguments),
                              capture_output=True, text=True, check=False).stdout

    def wait_for(self, text):
        deadline = time.monotonic() + TIMEOUT
        while text not in self.tmux("capture-pane", "-p", "-t", "main"):
            if time.monotonic() > deadline:
                raise TimeoutError("no %r on the screen" % text)
            time.sleep(0.01)

    def paste(self, path):
        self.tmux("load-buffer", path)
        self.tmux("paste-buffer", "-t", "main")

    def close(self):
        self.tmux("kill-server")


def wait_for_file(path, content):
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            with open(path, "rb") as f:
                if f.read() == content:
                    return
        except OSError:
            pass
        if time.monotonic() > deadline:
            raise TimeoutError("%s never held the expected line" % path)
        time.sleep(0.001)


def programs(binary, keys, line):
    """name, command line, text of the ready screen, keys before, the burst, saved bytes."""
    return [
        ("vellotagger", binary, FOOTER, "1", keys + "\rsout.txt\r",
         (line + "\r\n" * 5).encode()),
        ("nano", "nano --ignorercfiles out.txt", "out.txt", "",
         keys + "\x0f\r", (line + "\n").encode()),
        ("vim", "vim -u NONE -i NONE -N out.txt", "out.txt", "",
         "i" + keys + "\033:w\r", (line + "\n").encode()),
    ]


def one_run(command, ready, before, keys, expected, trace=False):
    work = tempfile.mkdtemp(prefix="vellotagger-paste.")
    if trace:
        command = "strace -f -e trace=read,write -o %s/trace %s" % (work, command)
    pane = Pane(work, command)
    try:
        pane.wait_for(ready)
        if before:
            pane.tmux("send-keys", "-t", "main", "-l", before)
            time.sleep(0.2)
        buffer = os.path.join(work, "burst.keys")
        with open(buffer, "w", encoding="utf-8") as f:
            f.write(keys)
        start = time.perf_counter()
        pane.paste(buffer)
        wait_for_file(os.path.join(work, "out.txt"), expected)
        elapsed = time.perf_counter() - start
        calls = None
        if trace:
            time.sleep(0.3)
            with open(os.path.join(work, "trace"), encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            reads = sum(1 for l in lines if "read(0," in l)
            writes = sum(1 for l in lines if "write(1," in l)
            calls = (reads, writes)
        return elapsed, calls
    finally:
        pane.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release/vellotagger")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    if not os.access(binary, os.X_OK):
        sys.exit("no executable at " + binary)
    keys, line = burst()
    print("%d keys, then the save; median of %d runs" % (KEYS, runs))
    print("%-12s %10s %8s %8s" % ("program", "seconds", "reads", "writes"))
    for name, command, ready, before, burst_keys, expected in programs(binary, keys, line):
        if shutil.which(command.split()[0]) is None and not os.access(command.split()[0], os.X_OK):
            print("%-12s %10s" % (name, "not installed"))
            continue
        try:
            times = [one_run(command, ready, before, burst_keys, expected)[0]
                     for _ in range(runs)]
        except TimeoutError as error:
            print("%-12s %10s  (%s)" % (name, "failed", error))
            continue
        calls = None
        if shutil.which("strace"):
            calls = one_run(command, ready, before, burst_keys, expected, trace=True)[1]
        reads, writes = calls if calls else ("-", "-")
        print("%-12s %10.3f %8s %8s" % (name, statistics.median(times), reads, writes))


if __name__ == "__main__":
    main()
