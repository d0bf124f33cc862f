# SPDX-License-Identifier: MIT
"""Keys that come in bursts (a paste, or typing faster than the program
reads): taken without waiting while they are queued, echoed once per burst,
and what they cost in system calls when typed by hand."""

import fcntl
import os
import re
import signal
import tempfile
import termios
import time
import unittest

from harness import CLEAR, COMMAND, BIN, PPOLL_CALL, READ_CALL, WRITE_CALL, Grid, current_call
from terminal_case import SHELL_AT_STOP, SecondTerminal, TerminalCase
from tools import needs_tracing

# At 40 columns the number's line fits on the prompt's row; narrowed to 20,
# the terminal lays that row out again as "Enter a number :12 a" and
# "bcdefghijkl", and the program draws the line again over those rows.
TYPED_AT_40 = b"Enter a number :12 abcdefghijkl"

class Bursts(TerminalCase):
    def test_a_paste_holding_the_final_key_leaves_what_follows_it_unread(self):
        t = self.begin()
        t.wait_line_mode()
        t.type(b"2\r5\r7\rzXYZ")
        self.assertEqual(t.wait(), ord("z"))
        self.assertEqual(t.screen, CLEAR + b"Enter max:2\r\nEnter a number :5\r\n"
                         b"Enter a number :7\r\nAverage=6")
        self.assertEqual(t.pending_input(), 3, "XYZ is the shell's")

    def test_a_burst_that_ends_inside_an_escape_sequence(self):
        t = self.begin()
        t.type(b"1\r12\x1b[")
        # The echo of the burst is out while the rest of the sequence is
        # awaited, not held back until it comes.
        t.expect(b"Enter a number :12", timeout=0.4)
        time.sleep(0.05)
        t.type(b"D3\r")  # Left, then 3 before the 2
        self.closing(t, b"132", b"k")
        self.assertEqual(Grid().replay(t.screen).lines(),
                         ["Enter max:1", "Enter a number :132", "Average=132"])

    def test_a_stop_between_two_bursts_of_a_paste(self):
        t = self.start(background=True)
        t.fg()
        self.opening(t)
        t.wait_line_mode()
        t.type(b"2\r5\r12")  # two lines and the start of a third
        t.expect(b"Enter a number :12")
        t.wait_line_mode()
        self.stop(t, signal.SIGTSTP, SHELL_AT_STOP)
        t.fg()
        t.wait_line_mode()
        t.expect(b"average")
        t.expect(b"Enter a number :12")
        t.type(b"3\r")
        self.closing(t, b"", b"s")
        self.assertEqual(Grid().replay(t.screen).lines(),
                         ["Enter max:2", "Enter a number :5", "Enter a number :12",
                          "[1]+  Stopped   average", "$ fg", "average", "Enter a number :123",
                          "Average=64"])
        self.assertTrue(t.settings_restored())

    def test_keys_dropped_while_stopped_are_not_awaited_in_a_read(self):
        # Three lines pasted at the count's prompt: the first is handed
        # over, and the program stops while it writes the next prompt (to
        # a pipe kept full), the rest still queued. The terminal drops
        # them meanwhile (as a shell may when it takes the terminal back).
        # Continued, no read waits for the keys the terminal dropped: the
        # next key is awaited as always.
        rd, wr = os.pipe()
        self.addCleanup(os.close, rd)
        fcntl.fcntl(wr, fcntl.F_SETPIPE_SZ, 4096)
        size = fcntl.fcntl(wr, fcntl.F_GETPIPE_SZ)
        os.write(wr, b"x" * (size - len(b"Enter max:")))  # "Enter max:" fills it
        t = self.start(stdout=wr)
        os.close(wr)
        t.wait_line_mode()
        t.type(b"2\r5\r7\r")
        deadline = time.monotonic() + 5
        while self.call_of(t.program) != (WRITE_CALL, 1):
            self.assertLess(time.monotonic(), deadline, "never blocked writing the prompt")
            time.sleep(0.005)
        self.stop(t, signal.SIGSTOP)
        termios.tcflush(t.slave, termios.TCIFLUSH)
        self.resume(t)
        out = b""
        while b"Enter a number :" not in out:
            out += os.read(rd, 65536)
        deadline = time.monotonic() + 5
        while (call := self.call_of(t.program)) is None or call[0] != PPOLL_CALL:
            self.assertNotEqual(call, (READ_CALL, 0), "a read for the dropped keys")
            self.assertLess(time.monotonic(), deadline, f"no wait for the next key: {call}")
            time.sleep(0.005)
        t.type(b"9\r8\r")
        t.press(b"k")
        self.assertEqual(t.wait(), ord("k"))
        while chunk := os.read(rd, 65536):
            out += chunk
        # The 5 was taken in with the first line's Enter (to see whether an
        # LF followed the CR), so the first number is 59.
        self.assertTrue(out.endswith(b"Enter a number :Enter a number :Average=33.5"), out[-60:])

    @staticmethod
    def call_of(pid):
        """The system call the program is in, by number, and its first
        argument; None while it runs."""
        call = current_call(pid)
        return call and (call[0], int(call[1], 16))

    def test_a_resize_between_two_bursts_of_a_paste(self):
        t = self.begin(width=40)
        t.wait_line_mode()
        t.type(b"2\r5\r12 abcdefghijkl")
        t.expect(b"jkl")
        at = self.resize(t, 20)
        t.expect(TYPED_AT_40)
        t.type(b"mn\r")
        self.closing(t, b"8.5", b"z")
        self.assertEqual(self.relaid(t, at, 20, TYPED_AT_40),
                         ["Enter a number :12 a", "bcdefghijklmn", "Average=8.5"])


class Widths(TerminalCase):
    """The width is asked at start, after a resize or a continue, and once per
    burst where no resize is signalled: each case resizes where the program
    is told nothing at the time."""

    def test_a_resize_while_in_the_background_is_drawn_for_once_brought_forward(self):
        t = self.start(background=True, width=40)
        t.fg()
        self.opening(t)
        t.type(b"1\r12 abcdefghijkl")
        t.expect(b"jkl")
        t.wait_line_mode()
        t.take_back()  # the shell has the terminal: the resize is signalled to it
        at = self.resize(t, 20)
        t.fg()
        t.expect(TYPED_AT_40)
        t.type(b"mn\r")
        self.closing(t, b"12", b"z")
        # Brought forward, the line is drawn from the row the cursor stands
        # on, as after any continue: a shell's fg may have written its own
        # lines there, which drawing from the rows above would overwrite.
        # Nothing was written here, so the row above keeps the terminal's
        # own copy of the line's start.
        self.assertEqual(self.relaid(t, at, 20, TYPED_AT_40),
                         ["Enter a number :12 a", "Enter a number :12 a", "bcdefghijklmn",
                          "Average=12"])

    def test_with_the_resize_signal_ignored_the_next_burst_sees_the_width(self):
        t = self.begin(width=40, ignore=(signal.SIGWINCH,))
        t.type(b"1\r12 abcdefghijkl")
        t.expect(b"jkl")
        at = self.resize(t, 20)
        time.sleep(0.1)
        t.type(b"\x019\r")  # Home, across the wrap the terminal now makes
        self.closing(t, b"912", b"z")
        self.assertEqual(self.relaid(t, at, 20, TYPED_AT_40),
                         ["Enter a number :912", "abcdefghijkl", "Average=912"])

    def test_on_a_terminal_that_is_not_the_controlling_one_the_next_burst_sees_the_width(self):
        other = SecondTerminal(self, 40)
        t = self.begin(stdin=other.slave)
        other.type(b"1\r")
        t.expect(b"Enter a number :")
        other.type(b"12 abcdefghijkl")
        other.echo_until(b"jkl")
        # Drawn afresh for the new width before the m.
        self.assertIn(b"12 abcdefghijkl", other.narrowed(10, b"m"))
        other.type(b"\r")
        t.expect(b"Average=12")
        other.press(t, b"w")

    def test_the_clear_of_the_controlling_terminal_leaves_the_other_ones_rows_unknown(self):
        # The screen is cleared on the controlling terminal, not on the one
        # the keys come from: there the rows above the line stay unknown,
        # so a narrowing that makes the first line three rows tall is drawn
        # from its first row, not from the cursor's as if the line stood on
        # a cleared screen's top row.
        other = SecondTerminal(self, 40)
        os.write(other.slave, b"$ the shell's rows\r\n$ above the run\r\n")
        t = self.begin(stdin=other.slave)
        other.type(b"1 abcdefghijklmnopqrst")
        other.echo_until(b"rst")
        self.assertIn(b"\x1b[2A\r1 abcdefghijklmnopqrst", other.narrowed(10, b"9"))
        other.type(b"\r")
        t.expect(b"Average=")
        other.press(t, b"w")


class SystemCalls(TerminalCase):
    @unittest.skipIf(COMMAND[0] != BIN, "an emulator makes system calls of its own")
    @needs_tracing()
    def test_each_key_typed_by_hand_costs_a_wait_a_read_a_count_and_an_echo(self):
        log = tempfile.NamedTemporaryFile()
        self.addCleanup(log.close)
        t = self.begin(wrap=["strace", "-qq", "-o", log.name])
        for key in b"1\r12345\r":
            time.sleep(0.05)
            t.type(bytes([key]))
            t.expect(b"\r\n" if key == 13 else bytes([key]))
        self.closing(t, b"12345", b"a")
        with open(log.name) as f:
            calls = f.read().splitlines()
        # Each call as its name, an ioctl with its request.
        names = [" ".join(re.match(r"(\w+)\((?:\d+, (\w+))?", c).groups("")).strip()
                 if c.startswith("ioctl(") else re.match(r"\w+", c).group(0) for c in calls]
        keys = [i for i, c in enumerate(calls) if re.match(r'read\(0, "(\d|\\r)", 1\)', c)]
        self.assertEqual(len(keys), 8, calls)
        # From the read of each key of the second line to that of the next.
        line = keys[2:8]
        for a, b in zip(line, line[1:]):
            self.assertEqual(names[a:b], ["read", "ioctl FIONREAD", "write", "ppoll"],
                             calls[a:b])
        # Nor does the line as a whole ask the width or change the mask.
        whole = names[keys[1] + 1:keys[7]]
        self.assertNotIn("ioctl TIOCGWINSZ", whole)
        self.assertEqual(whole.count("rt_sigprocmask"), 2, "one hold and one release per line")


if __name__ == "__main__":
    unittest.main()
