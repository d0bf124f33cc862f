# SPDX-License-Identifier: MIT
"""Runs the built program as a person would: on a pseudo-terminal that is
its controlling terminal, or with its handles on files and pipes.

The program is started directly, never through a shell, which would repair
the terminal itself and hide a missing restore."""

import errno
import fcntl
import os
import select
import shlex
import signal
import subprocess
import termios
import time

BIN = os.environ.get("AVERAGE_BIN", "")
# The command that starts the program: the program itself, or a launcher
# in front of it (an emulator for another machine's build, say).
CMD = shlex.split(os.environ.get("AVERAGE_LAUNCHER", "")) + [BIN]
CLEAR = b"\x1b[H\x1b[2J"  # what xterm's terminfo entry gives for clear


def base_env(term="xterm"):
    env = {"PATH": "/usr/bin:/bin", "HOME": os.environ.get("HOME", "/")}
    if term is not None:
        env["TERM"] = term
    # The checked build's runtime must leave SIGFPE to the program.
    for key in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
        if key in os.environ:
            env[key] = os.environ[key]
    return env


def exit_code(status):
    """A waitpid status as subprocess reports it: >= 0 an exit status,
    < 0 the signal that ended the process."""
    if os.WIFSIGNALED(status):
        return -os.WTERMSIG(status)
    return os.WEXITSTATUS(status)


class Terminal:
    """The program on a fresh pseudo-terminal. Handles 0, 1 and 2 are the
    terminal unless stdout/stderr/stdin are given (a descriptor, or
    "closed")."""

    def __init__(self, term="xterm", stdin=None, stdout=None, stderr=None, ignore=()):
        self.master, self.slave = os.openpty()
        self.before = termios.tcgetattr(self.slave)
        self.screen = b""
        self.mark = 0
        pid = os.fork()
        if pid == 0:  # the child: a new session on the slave
            try:
                os.setsid()
                fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
                for fd, given in ((0, stdin), (1, stdout), (2, stderr)):
                    if given == "closed":
                        os.close(fd)
                    else:
                        os.dup2(self.slave if given is None else given, fd)
                os.closerange(3, 256)
                for sig in ignore:  # as nohup leaves them
                    signal.signal(sig, signal.SIG_IGN)
                os.execve(CMD[0], CMD, base_env(term))
            finally:
                os._exit(127)
        self.pid = pid
        self.status = None

    def read_some(self, timeout):
        r, _, _ = select.select([self.master], [], [], timeout)
        if not r:
            return False
        try:
            data = os.read(self.master, 4096)
        except OSError as e:
            if e.errno == errno.EIO:  # every slave is closed
                return False
            raise
        self.screen += data
        return bool(data)

    def expect(self, text, timeout=5.0):
        """Waits until text (bytes) stands on the screen after what earlier
        expects matched, and moves past it."""
        deadline = time.monotonic() + timeout
        while (at := self.screen.find(text, self.mark)) < 0:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"{text!r} not on the screen: {self.screen!r}")
            self.read_some(left)
        self.mark = at + len(text)

    def settle(self, quiet=0.2):
        """Reads until the program has written nothing for `quiet` seconds."""
        while self.read_some(quiet):
            pass

    def type(self, text):
        os.write(self.master, text)

    def running(self):
        if self.status is not None:
            return False
        pid, status = os.waitpid(self.pid, os.WNOHANG)
        if pid == 0:
            return True
        self.status = exit_code(status)
        return False

    def wait(self, timeout=5.0):
        deadline = time.monotonic() + timeout
        while self.running():
            if time.monotonic() > deadline:
                os.kill(self.pid, signal.SIGKILL)
                raise AssertionError(f"still running; screen {self.screen!r}")
            self.read_some(0.05)
        self.settle(0.05)
        return self.status

    def wait_key_mode(self, timeout=5.0):
        """Waits until the program has its terminal in single-key mode."""
        deadline = time.monotonic() + timeout
        while termios.tcgetattr(self.slave)[3] & termios.ICANON:
            if time.monotonic() > deadline:
                raise AssertionError("the key wait never began")
            self.read_some(0.01)

    def press(self, key):
        """Presses the final key once the program waits for it."""
        self.wait_key_mode()
        self.type(key)

    def settings_restored(self):
        return termios.tcgetattr(self.slave) == self.before

    def pending_input(self):
        """Bytes typed that nobody read (left for the shell afterwards)."""
        buf = fcntl.ioctl(self.slave, termios.FIONREAD, b"\0\0\0\0")
        return int.from_bytes(buf, "little")

    def close(self):
        if self.running():
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.master)
        os.close(self.slave)


def redirected(stdin_bytes=b"", stdin=None, stdout=subprocess.PIPE,
               stderr=subprocess.PIPE, timeout=20, pass_fds=(), env=None):
    """Runs the program with its handles on pipes or files; no terminal."""
    p = subprocess.run(CMD, input=None if stdin is not None else stdin_bytes,
                       stdin=stdin, stdout=stdout, stderr=stderr,
                       timeout=timeout, env=env or base_env(),
                       start_new_session=True, pass_fds=pass_fds)
    return p.stdout, p.stderr, p.returncode


def next_read_of_input(pid, done=-1, timeout=10.0):
    """Waits until the program sits in a read of handle 0 after more than
    `done` reads have completed, and returns the count of completed reads.
    This tells for certain that what was written to its input so far has
    been taken in, where a sleep would only make it likely."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            with open(f"/proc/{pid}/syscall") as f:
                call = f.read().split()
            with open(f"/proc/{pid}/io") as f:
                reads = int(next(l for l in f if l.startswith("syscr:")).split()[1])
        except (OSError, StopIteration):
            raise AssertionError("the program ended before its next read")
        # read(2) is call 0 on x86-64; its first argument is the handle.
        if len(call) > 1 and call[0] == "0" and int(call[1], 16) == 0 and reads > done:
            return reads
        if time.monotonic() > deadline:
            raise AssertionError(f"no further read of handle 0: {call}")
        time.sleep(0.005)


def dialogue(count, mean):
    """The bytes of handle 1 for a whole run."""
    return (b"Enter max:" + b"Enter a number :" * count + b"Average=" + mean)


FAULT = b"Floating point error: Domain.\r\nAbnormal program termination\r\n"
