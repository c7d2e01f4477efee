#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""System calls per printer row when the program prints to a device.

The printer is a pseudo-terminal whose other end this script drains as fast as it can be
read, so the device never holds the program back. The program prints a sheet of nine labels
across under `strace -f -c`, and the script divides its write calls, and all its system calls
(start-up included), by the rows printed. For comparison, `cat` sends the same bytes to the
same kind of device.

Usage: bench/device_syscalls.py [BINARY] [ROWS]   (default build/release/vellotagger, 99999)
Needs strace.
"""
import os
import pty
import shutil
import subprocess
import sys
import tempfile
import threading
import tty

LABEL = b"ACME LTD\r\n12 MAIN STREET\r\n\r\nSPRINGFIELD\r\nUSA\r\n"


def drain(master, sink):
    """Reads the device's other end until it closes; counts the bytes."""
    while True:
        try:
            data = os.read(master, 1 << 20)
        except OSError:  # EIO once the last writer is gone
            return
        if not data:
            return
        sink[0] += len(data)


def counted(command, env, work):
    """Runs command under strace -c with a drained pty as the printer: (bytes, {syscall: calls})."""
    master, line = pty.openpty()
    tty.setraw(line)  # cat would otherwise have its line feeds turned into CR LF
    path = os.ttyname(line)
    arrived = [0]
    reader = threading.Thread(target=drain, args=(master, arrived))
    reader.start()
    summary = os.path.join(work, "strace.txt")
    env = dict(env, VELLOTAGGER_LPT1=path)
    shell = command.replace("{device}", path)
    subprocess.run(["strace", "-f", "-c", "-o", summary, "sh", "-c", shell], env=env, check=True,
                   stdin=subprocess.DEVNULL)
    os.close(line)
    reader.join()
    os.close(master)
    calls = {}
    with open(summary) as text:
        for row in text:
            words = row.split()
            if len(words) >= 5 and words[0][0].isdigit() and words[-1] != "total":
                calls[words[-1]] = int(words[3])
    return arrived[0], calls


def report(name, rows, arrived, calls):
    total = sum(calls.values())
    writes = calls.get("write", 0)
    waits = calls.get("poll", 0)
    print(f"{name:12} {arrived:>12,} bytes  {writes:>9,} writes  {writes / rows:6.3f} writes/row  "
          f"{waits / rows:6.3f} polls/row  {total / rows:6.3f} calls/row")


def main():
    binary = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build/release/vellotagger")
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 99999
    if not shutil.which("strace"):
        sys.exit("strace is needed (apt-get install strace)")
    with tempfile.TemporaryDirectory(prefix="vellotagger-bench.") as work:
        labels = os.path.join(work, "labels.txt")
        with open(labels, "wb") as out:
            out.write(LABEL)
        env = dict(os.environ, VELLOTAGGER_LPT2="", VELLOTAGGER_LPT3="")
        arrived, calls = counted(
            f"exec '{binary}' --print '{labels}' --columns 9 --rows {rows} >/dev/null", env, work)
        report("vellotagger", rows, arrived, calls)
        sheet = os.path.join(work, "sheet.prn")
        subprocess.run([binary, "--print", labels, "--columns", "9", "--rows", str(rows)],
                       env=dict(env, VELLOTAGGER_LPT1="file:" + sheet), check=True)
        arrived, calls = counted(f"exec cat '{sheet}' >{{device}}", env, work)
        report("cat", rows, arrived, calls)


if __name__ == "__main__":
    main()
