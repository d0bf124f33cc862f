# SPDX-License-Identifier: MIT
"""Runs the built program as a person would: on a pseudo-terminal that is
its controlling terminal, or with its handles on files and pipes.

The program is started directly, never through a shell, which would repair
the terminal itself and hide a missing restore."""

import errno
import re
import fcntl
import os
import platform
import resource
import select
import shlex
import signal
import struct
import subprocess
import termios
import time
import unicodedata

from tools import open_pty

# The program under test: AVERAGE_BIN when set (CTest sets it), else the one
# `make` builds, so the tests also run by hand from this directory.
BIN = os.environ.get("AVERAGE_BIN") or os.path.normpath(os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "dialogue", "average"))
if not os.access(BIN, os.X_OK):
    raise SystemExit(f"no program to test at {BIN}: build it with `make`, "
                     "or set AVERAGE_BIN to the program's path")
# How the program is started: after the words of AVERAGE_LAUNCHER, if any
# (an emulator for a program built for another machine). Every run goes
# through COMMAND.
COMMAND = shlex.split(os.environ.get("AVERAGE_LAUNCHER", "")) + [BIN]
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


def shell_like(settings):
    """The settings an interactive shell's line editor has in force while it
    reads the command line: no canonical input, no echo, CR not mapped to
    LF. Keys typed then wait in the terminal's queue just as they came."""
    t = [list(x) if isinstance(x, list) else x for x in settings]
    t[0] &= ~termios.ICRNL
    t[3] &= ~(termios.ICANON | termios.ECHO)
    return t


class Terminal:
    """The program on a fresh pseudo-terminal. Handles 0, 1 and 2 are the
    terminal unless stdout/stderr/stdin are given (a descriptor, or
    "closed", or "read-only": the terminal opened again for reading only).

    typeahead: bytes typed before the program starts, while the terminal
    had the settings `queued_with` (the shell's, by default); the cooked
    settings are back in force when it starts, as a shell leaves them.

    setup: a function of the fresh terminal's settings giving those the
    program finds at start.

    width: the terminal's column count, as a window would set it (a fresh
    pseudo-terminal has none, and the program then goes by terminfo).

    limits: (resource, value) pairs set as the program's limits.

    wrap: words the program is started after (a tracer and its options).

    env: variables set for the program besides PATH, HOME and TERM.

    background: the program is started in a process group of its own that
    is not the terminal's foreground group, by a small job-control shell
    that makes it the foreground group on fg()."""

    def __init__(self, term="xterm", stdin=None, stdout=None, stderr=None, ignore=(),
                 typeahead=b"", queued_with=shell_like, background=False, setup=None,
                 width=None, limits=(), wrap=(), env=None):
        self.master, self.slave = open_pty()
        if width:
            self.resize(width)
        if setup:
            termios.tcsetattr(self.slave, termios.TCSANOW, setup(termios.tcgetattr(self.slave)))
        self.before = termios.tcgetattr(self.slave)
        if typeahead:
            termios.tcsetattr(self.slave, termios.TCSANOW, queued_with(self.before))
            os.write(self.master, typeahead)
            # The terminal takes in what the master side writes a little
            # later: the settings change back only once it all stands queued.
            deadline = time.monotonic() + 5.0
            while self.pending_input() < len(typeahead):
                if time.monotonic() > deadline:
                    raise AssertionError("the typeahead was not queued")
                time.sleep(0.001)
            termios.tcsetattr(self.slave, termios.TCSANOW, self.before)
        self.screen = b""
        self.mark = 0
        self.fg_cmd = None
        self.wrap = list(wrap)
        self.env = dict(env or {})
        if background:
            job_r, self.fg_cmd = os.pipe()
            pid_r, pid_w = os.pipe()
        pid = os.fork()
        if pid == 0:  # the child: a new session on the slave
            try:
                os.setsid()
                fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
                resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # no core files
                for which, value in limits:
                    resource.setrlimit(which, (value, value))
                if background:
                    self._job_shell(job_r, pid_w, term, stdin, stdout, stderr, ignore)
                self._become_program(term, stdin, stdout, stderr, ignore)
            finally:
                os._exit(127)
        self.pid = pid
        self.status = None
        self.program = pid
        if background:
            os.close(job_r)
            os.close(pid_w)
            self.program = int(os.read(pid_r, 64))
            os.close(pid_r)

    def _become_program(self, term, stdin, stdout, stderr, ignore, keep=()):
        for fd, given in ((0, stdin), (1, stdout), (2, stderr)):
            if given == "closed":
                os.close(fd)
            elif given == "read-only":  # the terminal opened again, for reading only
                os.dup2(os.open(os.ttyname(self.slave), os.O_RDONLY), fd)
            else:
                os.dup2(self.slave if given is None else given, fd)
        os.closerange(3, 256)
        # As a shell starts a command: this interpreter ignores these two.
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        for sig in ignore:  # as nohup leaves them
            signal.signal(sig, signal.SIG_IGN)
        command = self.wrap + COMMAND
        os.execvpe(command[0], command, {**base_env(term), **self.env})

    def _job_shell(self, job_r, pid_w, *program):
        """The session leader that runs the program as a background job and
        then obeys commands: f brings the job to the foreground (and
        continues it), b takes the foreground back for itself. It ends as
        the job ended."""
        job = os.fork()
        if job == 0:
            os.setpgid(0, 0)
            self._become_program(*program)
        # Both sides set the job's group, whichever runs first; once the
        # job has started the program the kernel refuses this side's call
        # (EACCES), the job's own having been made before.
        try:
            os.setpgid(job, job)
        except OSError as e:
            if e.errno != errno.EACCES:
                raise
        os.write(pid_w, str(job).encode())
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        while True:
            r, _, _ = select.select([job_r], [], [], 0.01)
            cmd = os.read(job_r, 1) if r else b""
            if cmd == b"f":
                os.tcsetpgrp(self.slave, job)
                os.killpg(job, signal.SIGCONT)
            elif cmd == b"b":
                os.tcsetpgrp(self.slave, os.getpgrp())
            done, status = os.waitpid(job, os.WNOHANG)
            if done:
                break
        if os.WIFSIGNALED(status):
            signal.signal(os.WTERMSIG(status), signal.SIG_DFL)
            os.kill(os.getpid(), os.WTERMSIG(status))
        os._exit(os.WEXITSTATUS(status))

    def resize(self, width, height=24):
        """Sets the window size, as a terminal window does (the kernel then
        sends SIGWINCH to the foreground group)."""
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", height, width, 0, 0))

    def fg(self):
        """Makes the background job the terminal's foreground group."""
        os.write(self.fg_cmd, b"f")

    def take_back(self):
        """Makes the job shell the foreground group again, the program
        staying where it is, as when another job is brought forward."""
        os.write(self.fg_cmd, b"b")
        self.wait_settings(lambda t: self.foreground_group() != self.program,
                           "the terminal was not taken back")

    def foreground_group(self):
        """The terminal's foreground process group (asked through the
        master side, which this process may do for a terminal that is not
        its own)."""
        buf = fcntl.ioctl(self.master, termios.TIOCGPGRP, b"\0\0\0\0")
        return int.from_bytes(buf, "little")

    def state(self):
        """The program's state letter as the kernel shows it (S sleeping,
        T stopped, ...)."""
        with open(f"/proc/{self.program}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]

    def wait_state(self, letter, timeout=5.0):
        deadline = time.monotonic() + timeout
        while self.state() != letter:
            if time.monotonic() > deadline:
                raise AssertionError(f"state {self.state()}, not {letter}")
            self.read_some(0.01)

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
        """Types text; a long text is fed as the program takes it in, while
        its echo is read, so that neither side waits on the other."""
        if len(text) <= 256:
            os.write(self.master, text)
            return
        os.set_blocking(self.master, False)
        deadline = time.monotonic() + 30.0
        try:
            while text:
                if time.monotonic() > deadline:
                    raise AssertionError(f"{len(text)} bytes never taken in")
                r, w, _ = select.select([self.master], [self.master], [], 1.0)
                if r:
                    self.read_some(0)
                if w:
                    try:
                        text = text[os.write(self.master, text[:256]):]
                    except BlockingIOError:
                        pass
        finally:
            os.set_blocking(self.master, True)

    def type_slowly(self, text, gap):
        """Types text one byte at a time, gap seconds apart."""
        for i in range(len(text)):
            if i:
                time.sleep(gap)
            os.write(self.master, text[i:i + 1])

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

    def wait_settings(self, ready, what, timeout=5.0):
        """Waits until ready(settings) holds for the terminal's settings."""
        deadline = time.monotonic() + timeout
        while not ready(termios.tcgetattr(self.slave)):
            if time.monotonic() > deadline:
                raise AssertionError(what)
            self.read_some(0.01)

    def wait_key_mode(self, timeout=5.0):
        """Waits until the program has its terminal in single-key mode: the
        only mode of its own with the signal keys off (line mode, in force
        for the rest of the dialogue, is not canonical either)."""
        self.wait_settings(lambda t: not t[3] & termios.ISIG, "the key wait never began", timeout)

    def wait_line_mode(self, timeout=5.0):
        """Waits until the program reads the terminal through its own line
        editor: not canonical, no echo, signal keys on."""
        self.wait_settings(lambda t: t[3] & (termios.ICANON | termios.ECHO | termios.ISIG) == termios.ISIG,
                           "line mode never began", timeout)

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
            if self.program != self.pid:
                try:
                    os.kill(self.program, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        if self.fg_cmd is not None:
            os.close(self.fg_cmd)
        os.close(self.master)
        os.close(self.slave)


def redirected(stdin_bytes=b"", stdin=None, stdout=subprocess.PIPE,
               stderr=subprocess.PIPE, timeout=20, pass_fds=(), env=None):
    """Runs the program with its handles on pipes or files; no terminal."""
    p = subprocess.run(COMMAND, input=None if stdin is not None else stdin_bytes,
                       stdin=stdin, stdout=stdout, stderr=stderr,
                       timeout=timeout, env=env or base_env(),
                       start_new_session=True, pass_fds=pass_fds)
    return p.stdout, p.stderr, p.returncode


# System-call numbers of this machine (an emulated program's calls are made
# by its emulator, so they are this machine's too).
READ_CALL, PPOLL_CALL, WRITE_CALL = {"aarch64": ("63", "73", "64")}.get(platform.machine(),
                                                                       ("0", "271", "1"))


def current_call(pid):
    """The system call the program sits in, as /proc names it: its number
    and arguments (in hex); None while it runs."""
    with open(f"/proc/{pid}/syscall") as f:
        call = f.read().split()
    return None if call[0] == "running" else call


def completed_reads(pid):
    with open(f"/proc/{pid}/io") as f:
        return int(next(l for l in f if l.startswith("syscr:")).split()[1])


def next_read_of_input(pid, done=-1, timeout=10.0):
    """Waits until the program sits in a read of handle 0 (or, on a
    terminal, waits for its next key) after more than `done` reads have
    completed, and returns the count of completed reads.
    This tells for certain that what was written to its input so far has
    been taken in, where a sleep would only make it likely."""
    deadline = time.monotonic() + timeout
    while True:
        # The count is read before and after the call: the two files are
        # not read at one instant, and a call seen between two equal counts
        # is the one the program waits in after that many reads.
        try:
            reads = completed_reads(pid)
            call = current_call(pid) or ["running"]
            if completed_reads(pid) != reads:
                call = ["moving"]
        except (OSError, StopIteration):
            raise AssertionError("the program ended before its next read")
        # A read(2) of handle 0 (its first argument), or, on a terminal, the
        # line editor's ppoll(2) for the next key, the one wait with no time
        # limit (its third argument null): a short wait for the rest of a
        # key is no wait for input (and on 64-bit ARM even poll(2) is made
        # by ppoll). /proc names the call only while the program is blocked
        # in it.
        waiting = len(call) > 3 and (
            (call[0] == READ_CALL and int(call[1], 16) == 0)
            or (call[0] == PPOLL_CALL and int(call[3], 16) == 0))
        if waiting and reads > done:
            return reads
        if time.monotonic() > deadline:
            raise AssertionError(f"no further read of handle 0: {call}")
        time.sleep(0.005)


def dialogue(count, mean):
    """The bytes of handle 1 for a whole run."""
    return (b"Enter max:" + b"Enter a number :" * count + b"Average=" + mean)


FAULT = b"Floating point error: Domain.\r\nAbnormal program termination\r\n"


class Grid:
    """A small model of an xterm-like screen, enough to replay what the
    program writes and read back what it shows: characters overwrite the
    cell under the cursor; a character in the last column leaves the wrap
    pending until the next character comes (which then starts the next row);
    CR, LF, BS, tab stops every 8 columns (a tab never wraps, and does
    nothing with the wrap pending), ESC [ n A/B/C/D/G/K/J, ESC M and the
    clear. Rows grow downwards without limit; nothing scrolls away.

    An East Asian wide character takes two cells (one that finds a single
    column left goes to the next row whole), a combining mark none (it joins
    the cell before). at_once: a terminal that wraps as soon as the last
    column is written, as some older ones do."""

    def __init__(self, width=80, at_once=False):
        self.width = width
        self.at_once = at_once
        self.rows = [[]]
        self.row = self.col = 0
        self.pending = False

    def _cell(self, ch):
        cells = 2 if unicodedata.east_asian_width(ch) in "WF" else 1
        if unicodedata.category(ch) in ("Mn", "Me", "Cf"):
            at = (self.row, self.col - 1) if self.col > 0 and not self.pending else (self.row, self.col)
            line = self.rows[at[0]] if at[0] < len(self.rows) else []
            if 0 <= at[1] < len(line):
                line[at[1]] += ch
            return
        if self.pending or (cells == 2 and self.col == self.width - 1):
            self.row, self.col, self.pending = self.row + 1, 0, False
        while len(self.rows) <= self.row:
            self.rows.append([])
        line = self.rows[self.row]
        line.extend(" " * (self.col + cells - len(line)))
        line[self.col] = ch
        if cells == 2:
            line[self.col + 1] = ""
        if self.col + cells >= self.width:
            if self.at_once:
                self.row, self.col = self.row + 1, 0
            else:
                self.col, self.pending = self.width - 1, True
        else:
            self.col += cells

    def _move(self, row=None, col=None):
        self.pending = False
        if row is not None:
            self.row = max(row, 0)
            while len(self.rows) <= self.row:
                self.rows.append([])
        if col is not None:
            self.col = min(max(col, 0), self.width - 1)

    def replay(self, data):
        text = data.decode("utf-8", "replace")
        for m in re.finditer(r"\x1b\[([0-9;]*)([A-Za-z])|\x1bM|[\s\S]", text):
            tok, params, op = m.group(0), m.group(1), m.group(2)
            n = int(params) if params and params.isdigit() else 0
            if op == "A":
                self._move(row=self.row - max(n, 1))
            elif op == "B":
                self._move(row=self.row + max(n, 1))
            elif op == "C":
                self._move(col=self.col + max(n, 1))
            elif op == "D":
                self._move(col=self.col - max(n, 1))
            elif op == "G":
                self._move(col=max(n, 1) - 1)
            elif op == "H":
                self._move(row=0, col=0)
            elif op == "K":
                line = self.rows[self.row]
                del line[self.col:]
            elif op == "J":
                del self.rows[self.row][self.col:]
                del self.rows[self.row + 1:]
                if n == 2:
                    self.rows = [[] for _ in self.rows]
            elif op:
                raise AssertionError(f"the model has no {tok!r}")
            elif tok == "\x1bM":
                self._move(row=self.row - 1)
            elif tok == "\r":
                self._move(col=0)
            elif tok == "\n":
                self._move(row=self.row + 1)
            elif tok == "\b":
                self._move(col=self.col - (0 if self.pending else 1))
            elif tok == "\t":
                if not self.pending:
                    self._move(col=(self.col // 8 + 1) * 8)
            elif tok == "\x1b" or ord(tok) < 0x20:
                raise AssertionError(f"the model has no {tok!r}")
            else:
                self._cell(tok)
        return self

    def lines(self):
        """The rows as text, blanks at their ends dropped."""
        return ["".join(r).rstrip() for r in self.rows]
