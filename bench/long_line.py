# SPDX-License-Identifier: MIT
"""One long line pasted at a pseudo-terminal's number prompt: the program's
CPU time per byte of the line, which stays flat as the line grows when each
key costs the same whatever the line's length."""

import os
import select

from pty_session import spawn


def line_of(kib):
    """A count and that many numbers (1 each) on one line of about kib KiB."""
    n = kib * 1024 // 2
    return b"%d" % n + b" 1" * n + b"\r"


def cpu_of_paste(command, line, key=b"a", timeout=60.0):
    """Runs command on a fresh 80x24 pseudo-terminal, types line at the
    first prompt, fed as the program takes it in while its echo is read,
    then the final key. Result: (user + system seconds, the screen's last
    bytes)."""
    pid, master = spawn(command)
    os.set_blocking(master, False)
    screen, todo, started = b"", line + key, False
    try:
        while True:
            w = [master] if started and todo else []
            r, w, _ = select.select([master], w, [], timeout)
            if not r and not w:
                break
            if r:
                try:
                    data = os.read(master, 65536)
                except BlockingIOError:
                    continue
                except OSError:  # every slave closed: the program has ended
                    break
                if not data:
                    break
                screen = (screen + data)[-4096:]
                started = started or b"Enter max:" in screen
            if w:
                try:
                    todo = todo[os.write(master, todo[:4096]):]
                except BlockingIOError:
                    pass
        _, status, usage = os.wait4(pid, 0)
    finally:
        os.close(master)
    return usage.ru_utime + usage.ru_stime, screen


def per_byte(command, sizes=(5, 20, 64), rounds=7):
    """The median CPU nanoseconds per byte of the line for each size (KiB),
    the cost of a run with a one-number line taken off first."""
    med = lambda v: sorted(v)[len(v) // 2]
    base = med([cpu_of_paste(command, b"1 1\r")[0] for _ in range(rounds)])
    out = {}
    for kib in sizes:
        line = line_of(kib)
        t = med([cpu_of_paste(command, line)[0] for _ in range(rounds)])
        out[kib] = max(t - base, 0.0) * 1e9 / len(line)
    return out


if __name__ == "__main__":
    import sys
    for kib, ns in per_byte(sys.argv[1:]).items():
        print(f"{kib:3} KiB line: {ns:.0f} ns of cpu per byte")
