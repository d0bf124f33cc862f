# SPDX-License-Identifier: MIT
"""The test case of every run on a pseudo-terminal, with the steps most of
them share: the dialogue's opening and closing, a resize, a stop and a
continue."""

import fcntl
import os
import select
import signal
import struct
import termios
import time

from harness import Grid, Terminal
from tools import Case, open_pty

# What a shell writes while a job of its own stands stopped: its notice,
# its prompt, the fg typed and the job's name, leaving the cursor at the
# start of a fresh row.
SHELL_AT_STOP = b"\r\n[1]+  Stopped   average\r\n$ fg\r\naverage\r\n"


class TerminalCase(Case):
    def start(self, **kw):
        """The program on a fresh pseudo-terminal (Terminal's options),
        closed when the test ends."""
        t = Terminal(**kw)
        self.addCleanup(t.close)
        return t

    def begin(self, count=None, **kw):
        """The program started (start's options) and taken through the
        opening (see opening)."""
        t = self.start(**kw)
        self.opening(t, count)
        return t

    def opening(self, t, count=None):
        """Waits for the count's prompt; given `count` (the keys typed
        there), types it and waits for the first number's prompt."""
        t.expect(b"Enter max:")
        if count is not None:
            t.type(count)
            t.expect(b"Enter a number :")

    def in_key_wait(self, t):
        """Takes a run of one number, 2, to its key wait."""
        self.opening(t, b"1\r")
        t.type(b"2\r")
        t.expect(b"Average=2")
        t.wait_key_mode()

    def closing(self, t, mean, key, status=None, msg=None, timeout=5.0):
        """Waits for "Average=" and `mean` (unless mean is None: already
        seen), presses `key` once the key wait has begun, and checks that
        the run ends with `status`, by default the key's own code."""
        if mean is not None:
            t.expect(b"Average=" + mean, timeout)
        t.press(key)
        self.assertEqual(t.wait(), ord(key) if status is None else status, msg)

    def resize(self, t, width, height=24, quiet=0.1):
        """Resizes the window once the program has written nothing for
        `quiet` seconds; returns where the screen stood then, so that what
        the program writes for the new size is t.screen[at:]."""
        t.settle(quiet)
        at = len(t.screen)
        t.resize(width, height)
        return at

    def redraw(self, t, width, height=24, quiet=0.1):
        """What the program writes for a resize (as resize makes it), read
        until it writes no more."""
        at = self.resize(t, width, height, quiet)
        t.settle(0.3)
        return t.screen[at:]

    def relaid(self, t, at, width, shown):
        """The screen's rows after a resize to `width`: the bytes `shown`
        before it, laid out again as the terminal does for the new width,
        with what the program wrote since `at` replayed over them."""
        return Grid(width).replay(shown).replay(t.screen[at:]).lines()

    def stop(self, t, sig=signal.SIGTSTP, between=b""):
        """Stops the program with `sig` and waits until it stands stopped;
        `between` is written to the terminal meanwhile, as by the shell.
        SIGSTOP cannot be caught, so the program cannot give the terminal
        back: the shell's cooked settings are put in, as a shell does for a
        stopped job."""
        os.kill(t.program, sig)
        t.wait_state("T")
        if between:
            os.write(t.slave, between)
        if sig == signal.SIGSTOP:
            termios.tcsetattr(t.slave, termios.TCSANOW, t.before)

    def resume(self, t, key_wait=False):
        """Continues the stopped program (as kill -CONT does) and waits for
        its line mode, or for its key wait with key_wait."""
        os.kill(t.program, signal.SIGCONT)
        if key_wait:
            t.wait_key_mode()
        else:
            t.wait_line_mode()


class SecondTerminal:
    """A pseudo-terminal beside the program's controlling one, for its
    handle 0 (average < /dev/pts/N): the keys typed there, what is echoed
    there, and its window's size, which no signal tells the program of.
    Closed when `case` ends."""

    def __init__(self, case, cols=None):
        self.case = case
        self.master, self.slave = open_pty()
        case.addCleanup(os.close, self.master)
        case.addCleanup(os.close, self.slave)
        self.echo = b""
        if cols:
            self.size(cols)

    def size(self, cols):
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, cols, 0, 0))

    def type(self, text):
        os.write(self.master, text)

    def echo_until(self, text, timeout=5.0):
        """Reads what is echoed until `text` stands in it."""
        deadline = time.monotonic() + timeout
        while text not in self.echo:
            self.case.assertLess(time.monotonic(), deadline, self.echo)
            if select.select([self.master], [], [], 0.1)[0]:
                self.echo += os.read(self.master, 4096)

    def narrowed(self, cols, key):
        """Resizes the window to `cols` (signalled to no one: this terminal
        is no process's own), then types `key`, the burst that finds the
        new width: what is echoed from the resize up to the key's echo."""
        at = len(self.echo)
        self.size(cols)
        time.sleep(0.1)
        self.type(key)
        self.echo_until(key)
        return self.echo[at:]

    def press(self, t, key):
        """Presses `key` here once run t's key wait has begun, and checks
        that the run ends with the key's code."""
        t.wait_settings(lambda _: not termios.tcgetattr(self.slave)[3] & termios.ISIG,
                        "the key wait never began")
        os.write(self.master, key)
        self.case.assertEqual(t.wait(), ord(key))
