# SPDX-License-Identifier: MIT
"""Keys that come in bursts (a paste, or typing faster than the program
reads): taken without waiting while they are queued, echoed once per burst,
and what they cost in system calls when typed by hand."""

import os
import re
import signal
import tempfile
import time
import unittest

from harness import CLEAR, COMMAND, BIN, Grid, Terminal
from tools import needs_tracing


class TerminalCase(unittest.TestCase):
    def start(self, **kw):
        t = Terminal(**kw)
        self.addCleanup(t.close)
        return t


class Bursts(TerminalCase):
    def test_a_paste_holding_the_final_key_leaves_what_follows_it_unread(self):
        t = self.start()
        t.expect(b"Enter max:")
        t.wait_line_mode()
        t.type(b"2\r5\r7\rzXYZ")
        self.assertEqual(t.wait(), ord("z"))
        self.assertEqual(t.screen, CLEAR + b"Enter max:2\r\nEnter a number :5\r\n"
                         b"Enter a number :7\r\nAverage=6")
        self.assertEqual(t.pending_input(), 3, "XYZ is the shell's")

    def test_a_burst_that_ends_inside_an_escape_sequence(self):
        t = self.start()
        t.expect(b"Enter max:")
        t.type(b"1\r12\x1b[")
        # The echo of the burst is out while the rest of the sequence is
        # awaited, not held back until it comes.
        t.expect(b"Enter a number :12", timeout=0.4)
        time.sleep(0.05)
        t.type(b"D3\r")  # Left, then 3 before the 2
        t.expect(b"Average=132")
        t.press(b"k")
        self.assertEqual(t.wait(), ord("k"))
        self.assertEqual(Grid().replay(t.screen).lines(),
                         ["Enter max:1", "Enter a number :132", "Average=132"])

    def test_a_stop_between_two_bursts_of_a_paste(self):
        shell = b"\r\n[1]+  Stopped   average\r\n$ fg\r\naverage\r\n"
        t = self.start(background=True)
        t.fg()
        t.expect(b"Enter max:")
        t.wait_line_mode()
        t.type(b"2\r5\r12")  # two lines and the start of a third
        t.expect(b"Enter a number :12")
        t.wait_line_mode()
        os.kill(t.program, signal.SIGTSTP)
        t.wait_state("T")
        os.write(t.slave, shell)
        t.fg()
        t.wait_line_mode()
        t.expect(b"average")
        t.expect(b"Enter a number :12")
        t.type(b"3\r")
        t.expect(b"Average=")
        t.press(b"s")
        self.assertEqual(t.wait(), ord("s"))
        self.assertEqual(Grid().replay(t.screen).lines(),
                         ["Enter max:2", "Enter a number :5", "Enter a number :12",
                          "[1]+  Stopped   average", "$ fg", "average", "Enter a number :123",
                          "Average=64"])
        self.assertTrue(t.settings_restored())

    def test_a_resize_between_two_bursts_of_a_paste(self):
        t = self.start(width=40)
        t.expect(b"Enter max:")
        t.wait_line_mode()
        t.type(b"2\r5\r12 abcdefghijkl")
        t.expect(b"jkl")
        t.settle(0.1)
        at = len(t.screen)
        t.resize(20)  # the terminal lays the row out again: "...:12 a" / "bcdefghijkl"
        t.expect(b"Enter a number :12 abcdefghijkl")
        t.type(b"mn\r")
        t.expect(b"Average=8.5")
        t.press(b"z")
        self.assertEqual(t.wait(), ord("z"))
        g = Grid(20).replay(b"Enter a number :12 a" + b"bcdefghijkl")
        g.replay(t.screen[at:])
        self.assertEqual(g.lines(), ["Enter a number :12 a", "bcdefghijklmn", "Average=8.5"])


class SystemCalls(TerminalCase):
    @unittest.skipIf(COMMAND[0] != BIN, "an emulator makes system calls of its own")
    @needs_tracing()
    def test_each_key_typed_by_hand_costs_a_wait_a_read_a_count_and_an_echo(self):
        log = tempfile.NamedTemporaryFile()
        self.addCleanup(log.close)
        t = self.start(wrap=["strace", "-qq", "-o", log.name])
        t.expect(b"Enter max:")
        for key in b"1\r12345\r":
            time.sleep(0.05)
            t.type(bytes([key]))
            t.expect(b"\r\n" if key == 13 else bytes([key]))
        t.expect(b"Average=12345")
        t.press(b"a")
        self.assertEqual(t.wait(), ord("a"))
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
