# SPDX-License-Identifier: MIT
"""The Windows program on a console: wine's console on a pseudo-terminal.
Wine draws the console's screen with sequences of its own, so what is
compared is the screen a terminal shows (the bytes replayed through a VT
emulator), never the bytes."""

import fcntl
import os
import select
import struct
import subprocess
import tempfile
import termios
import time
import unittest

from harness import COMMAND, base_env, dialogue
from tools import Case, missing

try:
    import pyte
except ImportError:  # the cases that need it are skipped (failed under CI)
    pyte = None

UP, LEFT, F1, ESC, BACKSPACE = b"\x1b[A", b"\x1b[D", b"\x1bOP", b"\x1b", b"\x7f"


def controlling_terminal():
    """In the child, before the program starts: its terminal (handle 0)
    becomes its controlling one, as in a terminal window, so that the
    terminal's interrupt character reaches it as a signal."""
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class Console:
    """The program on a fresh pseudo-terminal of 80 by 24 cells, its
    controlling terminal; handle 1 on `stdout` when given. `shown` is what
    the terminal showed before the program started (a shell's output)."""

    def __init__(self, stdout=None, shown=b""):
        self.master, self.slave = os.openpty()
        # The size before start, as a window would have set it.
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        self.before = termios.tcgetattr(self.slave)
        self.screen = pyte.Screen(80, 24)
        self.stream = pyte.ByteStream(self.screen)
        self.stream.feed(shown)
        self.p = subprocess.Popen(COMMAND, stdin=self.slave, stdout=stdout or self.slave,
                                  stderr=self.slave, env=base_env(), start_new_session=True,
                                  preexec_fn=controlling_terminal)
        # Type only once the console has the terminal out of canonical
        # mode, as a person would wait for the program to be ready.
        deadline = time.monotonic() + 20
        while termios.tcgetattr(self.slave)[3] & termios.ICANON:
            if time.monotonic() > deadline or self.p.poll() is not None:
                self.pump(0.1)
                raise AssertionError(f"the console never took the terminal (status {self.p.poll()}):\n"
                                     + "\n".join(self.lines()[:8]))
            time.sleep(0.01)

    def pump(self, timeout):
        r, _, _ = select.select([self.master], [], [], timeout)
        if r:
            try:
                self.stream.feed(os.read(self.master, 65536))
            except OSError:  # the terminal's last user has gone
                pass

    def lines(self):
        return [line.rstrip() for line in self.screen.display]

    def expect(self, row, text, timeout=10.0):
        """Waits until screen row `row` reads `text`."""
        deadline = time.monotonic() + timeout
        while self.lines()[row] != text:
            if time.monotonic() > deadline:
                raise AssertionError(f"row {row} is {self.lines()[row]!r}, not {text!r}:\n"
                                     + "\n".join(self.lines()[:8]))
            self.pump(0.05)

    def type(self, data):
        os.write(self.master, data)

    def wait_idle(self, quiet=0.2, timeout=10.0):
        """Waits until the program has shown nothing new and used no
        processor time for `quiet` seconds, every thread of its asleep: it
        waits for input. Nothing of wine's console tells a key wait from a
        line read, and a Ctrl-C that comes before the key wait has begun
        is a break, not a key."""
        def look():
            ticks, asleep = 0, True
            for task in os.listdir(f"/proc/{self.p.pid}/task"):
                with open(f"/proc/{self.p.pid}/task/{task}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                asleep = asleep and fields[0] in "SD"
                ticks += int(fields[11]) + int(fields[12])  # utime, stime
            return ticks, asleep, self.lines()
        deadline = time.monotonic() + timeout
        last = look()
        while True:
            self.pump(quiet)
            now = look()
            if now == last and now[1]:
                return
            if time.monotonic() > deadline:
                raise AssertionError("the program never settled to wait for input")
            last = now

    def wait(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while self.p.poll() is None:
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end")
            self.pump(0.05)
        self.pump(0.1)
        return self.p.returncode

    def close(self):
        if self.p.poll() is None:
            self.p.kill()
            self.p.wait()
        os.close(self.master)
        os.close(self.slave)


class ConsoleCase(Case):
    def setUp(self):
        super().setUp()
        if pyte is None:
            missing("python3-pyte is not installed")

    def console(self, **kw):
        c = Console(**kw)
        self.addCleanup(c.close)
        return c

    def answer(self, c, row, prompt, typed):
        """Waits for the prompt at the start of `row`, types a line, and
        waits for its echo."""
        c.expect(row, prompt)
        c.type(typed + b"\r")


class TypicalRun(ConsoleCase):
    def test_the_dialogue_from_the_top_left_corner_and_the_key_as_status(self):
        c = self.console()
        self.answer(c, 0, "Enter max:", b"3")
        for row, n in ((1, b"10"), (2, b"20"), (3, b"30")):
            self.answer(c, row, "Enter a number :", n)
        c.expect(4, "Average=20")
        self.assertEqual((c.screen.cursor.y, c.screen.cursor.x), (4, 10), "right after the mean")
        self.assertEqual(c.lines()[:5], ["Enter max:3", "Enter a number :10", "Enter a number :20",
                                         "Enter a number :30", "Average=20"])
        c.type(b"a")
        self.assertEqual(c.wait(), 97)
        self.assertEqual(termios.tcgetattr(c.slave), c.before, "the terminal's settings are back")

    def test_the_clear_blanks_what_a_shell_left_on_the_top_row(self):
        # Forty lines of a shell's output, the cursor left at the bottom:
        # the dialogue starts on a clean top row, nothing of them left.
        c = self.console(shown=b"".join(b"old line %d xxxxxxxxxx\r\n" % i for i in range(1, 41)))
        self.answer(c, 0, "Enter max:", b"1")
        self.answer(c, 1, "Enter a number :", b"4")
        c.expect(2, "Average=4")
        self.assertEqual(c.lines(), ["Enter max:1", "Enter a number :4", "Average=4"] + [""] * 21)
        c.type(b"a")
        self.assertEqual(c.wait(), 97)

    def test_the_console_is_cleared_with_output_on_a_file(self):
        # The screen is the console's own, not handle 1: the file gets the
        # dialogue's exact bytes, the screen only the typed lines.
        with tempfile.TemporaryFile() as f:
            c = self.console(stdout=f)
            for row, n in enumerate((b"2", b"5", b"8")):
                c.type(n + b"\r")
                c.expect(row, n.decode())
            c.type(b"k")
            self.assertEqual(c.wait(), ord("k"))
            f.seek(0)
            self.assertEqual(f.read(), dialogue(2, b"6.5"))
        self.assertEqual(c.lines()[:4], ["2", "5", "8", ""])


class Editing(ConsoleCase):
    def test_backspace_arrows_and_recall_edit_a_number_as_the_console_does(self):
        c = self.console()
        self.answer(c, 0, "Enter max:", b"3")
        self.answer(c, 1, "Enter a number :", b"15" + BACKSPACE + b"0")    # 10
        self.answer(c, 2, "Enter a number :", b"2" + LEFT + b"1")          # 12
        self.answer(c, 3, "Enter a number :", UP)                          # 12 again
        c.expect(4, "Average=11.333333")
        self.assertEqual(c.lines()[1:4], ["Enter a number :10", "Enter a number :12",
                                          "Enter a number :12"])
        c.type(b"z")
        self.assertEqual(c.wait(), ord("z"))


class TypedLines(ConsoleCase):
    def test_several_numbers_on_one_line_and_the_prompts_that_follow_at_once(self):
        c = self.console()
        self.answer(c, 0, "Enter max:", b"3")
        self.answer(c, 1, "Enter a number :", b"10 20 30")
        c.expect(2, "Enter a number :Enter a number :Average=20")
        c.type(b"a")
        self.assertEqual(c.wait(), 97)

    def test_numbers_past_the_last_are_unused_and_a_fresh_key_is_awaited(self):
        c = self.console()
        self.answer(c, 0, "Enter max:", b"1")
        self.answer(c, 1, "Enter a number :", b"5 6")
        c.expect(2, "Average=5")
        c.type(b"q")
        self.assertEqual(c.wait(), ord("q"), "the 6 typed is no key")


class Keys(ConsoleCase):
    def test_the_final_keys_code(self):
        # Ctrl-C comes from wine's console as its Ctrl-C event, never as a
        # key: in the key wait that event is the key.
        cases = [(b"a", 97), (b"\r", 13), (ESC, 27), (F1, 0), (UP, 0), (b"\x1bx", 0), (b"\x03", 3)]
        for key, code in cases:
            with self.subTest(key=key):
                c = self.console()
                self.answer(c, 0, "Enter max:", b"1")
                self.answer(c, 1, "Enter a number :", b"4")
                c.expect(2, "Average=4")
                c.wait_idle()
                c.type(key)
                self.assertEqual(c.wait(), code)


if __name__ == "__main__":
    unittest.main()
