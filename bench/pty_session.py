# SPDX-License-Identifier: MIT
"""A whole run on a pseudo-terminal that is the program's controlling
terminal, the session pasted at once after the first prompt, as a person
pastes a column of numbers: the program's CPU time (user + system) and,
traced once, its system calls."""

import fcntl
import os
import select
import struct
import subprocess
import tempfile
import termios
import time


def session(numbers, key=b"a"):
    """The keys of a whole session: the count, each number, Enter after
    each (CR, as a terminal sends it), then the final key."""
    return b"".join(str(x).encode() + b"\r" for x in [len(numbers), *numbers]) + key


def spawn(command, env=None):
    """Starts command on a fresh 80x24 pseudo-terminal that becomes its
    controlling terminal and its handles 0, 1 and 2. Result: (pid, the
    terminal's master descriptor)."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    pid = os.fork()
    if pid == 0:
        try:
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            for fd in (0, 1, 2):
                os.dup2(slave, fd)
            os.closerange(3, 256)
            os.execvpe(command[0], command, env or {"PATH": "/usr/bin:/bin", "TERM": "xterm"})
        finally:
            os._exit(127)
    os.close(slave)
    return pid, master


def run(command, keys, env=None, timeout=30.0):
    """Runs command on a fresh 80x24 pseudo-terminal, pastes keys once
    "Enter max:" is on the screen, and reads the screen until the program
    ends. Result: (user + system seconds, exit status, screen bytes)."""
    pid, master = spawn(command, env)
    screen = b""
    pasted = False
    deadline = time.monotonic() + timeout
    try:
        while time.monotonic() < deadline:
            r, _, _ = select.select([master], [], [], 0.5)
            if r:
                try:
                    data = os.read(master, 65536)
                except OSError:  # every slave closed: the program has ended
                    break
                if not data:
                    break
                screen += data
            if not pasted and b"Enter max:" in screen:
                os.write(master, keys)
                pasted = True
        _, status, usage = os.wait4(pid, 0)
    finally:
        os.close(master)
    return usage.ru_utime + usage.ru_stime, os.waitstatus_to_exitcode(status), screen


def system_calls(command, keys):
    """The system calls of one whole run (strace, counted after the exec)."""
    with tempfile.NamedTemporaryFile() as log:
        run(["strace", "-qq", "-o", log.name, *command], keys)
        with open(log.name) as f:
            calls = f.read().splitlines()
    return len(calls)


def instructions(command, keys):
    """The instructions of one whole run (callgrind)."""
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "cg.out")
        run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, *command], keys,
            timeout=120)
        with open(out) as g:
            for line in g:
                if line.startswith("summary:") or line.startswith("totals:"):
                    return int(line.split()[1])
    return None


def paired_cpu(ours, peer, keys, pairs=21):
    """Median CPU seconds of each program and the median of the per-pair
    ratios, the two taking turns."""
    a, b, ratio = [], [], []
    for _ in range(pairs):
        x = run(ours, keys)[0]
        y = run(peer, keys)[0]
        a.append(x)
        b.append(y)
        ratio.append(x / y if y > 0 else float("inf"))
    med = lambda v: sorted(v)[len(v) // 2]
    return med(a), med(b), med(ratio)
