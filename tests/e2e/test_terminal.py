# SPDX-License-Identifier: MIT
"""The dialogue on a real pseudo-terminal, typed as a person would."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import termios
import time
import unittest
from unittest import mock

from harness import BIN, CLEAR, COMMAND, FAULT, Grid, base_env, dialogue, exit_code, next_read_of_input
from terminal_case import TerminalCase
from tools import needs_tool


class TypicalRun(TerminalCase):
    def test_exact_screen_and_status(self):
        t = self.begin()
        self.assertTrue(t.screen.startswith(CLEAR + b"Enter max:"), t.screen)
        t.type(b"3\r")
        for n in (b"10", b"20", b"30"):
            t.expect(b"Enter a number :")
            t.type(n + b"\r")
            t.expect(n + b"\r\n")
        t.expect(b"Average=20")
        time.sleep(0.2)
        self.assertTrue(t.running(), "waits for a key")
        self.closing(t, None, b"a", 97)
        self.assertEqual(
            t.screen,
            CLEAR + b"Enter max:3\r\nEnter a number :10\r\nEnter a number :20\r\n"
            b"Enter a number :30\r\nAverage=20")
        self.assertTrue(t.settings_restored())

    def test_each_prompt_is_on_screen_before_its_read_waits(self):
        t = self.begin(b"2\r")
        time.sleep(0.2)
        t.settle()
        self.assertTrue(t.screen.endswith(b"2\r\nEnter a number :"), t.screen)
        t.type(b"7\r")
        t.expect(b"7\r\nEnter a number :")
        t.type(b"8\r")
        self.closing(t, b"7.5", b"\r", 13)

    def test_with_output_on_a_pipe_each_prompt_is_out_before_its_read_waits(self):
        # Handle 1 is no character device here: only the tie brings each
        # prompt out before the terminal read waits for a line.
        r, w = os.pipe()
        os.set_blocking(r, False)
        self.addCleanup(os.close, r)
        t = self.start(stdout=w)
        os.close(w)
        out = b""

        def arrived():
            nonlocal out
            try:
                while chunk := os.read(r, 4096):
                    out += chunk
            except BlockingIOError:
                pass
            return out

        done = next_read_of_input(t.pid)
        self.assertEqual(arrived(), b"Enter max:")
        for typed, prompts in ((b"2\r", 1), (b"4\r", 2)):
            t.type(typed)
            done = next_read_of_input(t.pid, done)
            self.assertEqual(arrived(), b"Enter max:" + b"Enter a number :" * prompts)
        t.type(b"6\r")
        self.closing(t, None, b"k")
        self.assertEqual(arrived(), dialogue(2, b"5"))


class TypedLines(TerminalCase):
    def test_several_numbers_on_one_line(self):
        t = self.begin()
        t.type(b"2 5 7\r")
        t.expect(b"Average=6")
        self.assertTrue(t.screen.endswith(
            b"Enter max:2 5 7\r\nEnter a number :Enter a number :Average=6"), t.screen)
        self.closing(t, None, b"q")

    def test_enter_alone_writes_no_new_prompt(self):
        t = self.begin()
        t.type(b"\r")
        t.type(b"\r")
        t.expect(b"\r\n\r\n")
        t.settle()
        self.assertTrue(t.screen.endswith(b"Enter max:\r\n\r\n"), t.screen)
        t.type(b"1\r")
        t.expect(b"Enter a number :")
        t.type(b"-32768\r")
        self.closing(t, b"-32768", b"z")

    def test_numbers_past_the_last_are_unused_and_a_fresh_key_is_awaited(self):
        t = self.begin(b"1\r")
        t.type(b"5 9 11\r")
        t.expect(b"Average=5")
        time.sleep(0.3)
        self.assertTrue(t.running(), "the unused numbers are no key")
        self.closing(t, None, b"x")
        self.assertEqual(t.pending_input(), 0)

    def test_ctrl_z_ends_the_input_and_later_reads_fail_at_once(self):
        t = self.begin(b"3\r")
        t.type(b"10 \x1a\r")
        # 10 is read; the other two entries stay 0: 10/3
        t.expect(b"Average=3.333333")
        self.assertEqual(t.screen.count(b"Enter a number :"), 3)
        self.closing(t, None, b"k")
        self.assertTrue(t.settings_restored())

    def test_ctrl_d_at_line_start_ends_the_input(self):
        # A count left at 0, typed or not, divides 0 by 0: the fault course,
        # no key wait, and nothing on the screen after the typing but the
        # report. The terminal adds its own CR before each LF.
        for typed, echo in ((b"\x04", b""), (b"0\r", b"0\r\n")):
            with self.subTest(typed=typed):
                t = self.begin()
                t.type(typed)
                self.assertEqual(t.wait(), 3)
                self.assertEqual(t.screen, CLEAR + b"Enter max:" + echo +
                                 FAULT.replace(b"\r\n", b"\r\r\n"))
                self.assertTrue(t.settings_restored())


class Keys(TerminalCase):
    KEYS = [
        (b"a", 97), (b"\r", 13), (b"\x1b", 27), (b"\x03", 3), (b"\x13", 19),
        (b"\x1a", 26), (b"\x1b[15~", 0), (b"\x1bOP", 0), (b"\x1b[A", 0),
        (b"\x1b[[A", 0), (b"\x1bx", 0), (b"\xc3\xa9", 0xC3), (b"\xe2\x82\xac", 0xE2),
        # Alt with an arrow, a modified F1, Ctrl with an arrow; Escape twice.
        (b"\x1b\x1b[A", 0), (b"\x1bO5P", 0), (b"\x1b[1;5A", 0), (b"\x1b\x1b", 27),
    ]

    def test_key_codes(self):
        for key, code in self.KEYS:
            with self.subTest(key=key):
                t = self.begin(b"1\r")
                t.type(b"4\r")
                self.closing(t, b"4", key, code)
                self.assertEqual(t.pending_input(), 0, "nothing leaks to the shell")
                self.assertTrue(t.screen.endswith(b"Average=4"), "no echo")
                self.assertTrue(t.settings_restored())


class Signals(TerminalCase):
    def test_ctrl_c_at_a_read_ends_the_run_by_sigint(self):
        t = self.begin()
        t.type(b"\x03")
        self.assertEqual(t.wait(), -signal.SIGINT)
        self.assertTrue(t.settings_restored())

    def test_interrupt_and_quit_show_where_the_cursor_stands_with_echoctl(self):
        def echoctl(on, echo=True):
            def setup(a):
                a[3] = a[3] | termios.ECHOCTL if on else a[3] & ~termios.ECHOCTL
                a[3] = a[3] | termios.ECHO if echo else a[3] & ~termios.ECHO
                return a
            return setup
        for key, sig, text in ((b"\x03", signal.SIGINT, "^C"), (b"\x1c", signal.SIGQUIT, "^\\")):
            # With echo off (stty -echo echoctl) nothing is shown for it.
            for on, echo in ((True, True), (False, True), (True, False)):
                with self.subTest(sig=signal.Signals(sig).name, echoctl=on, echo=echo):
                    t = self.begin(b"1\r", setup=echoctl(on, echo))
                    t.type(b"123\x1b[D\x1b[D")
                    t.settle(0.1)
                    t.type(key)
                    self.assertEqual(t.wait(), -sig)
                    # (A user-mode emulator reports the core dump on the
                    # terminal after the program has gone: not the program's.)
                    screen = re.sub(rb"qemu: uncaught target signal [^\r\n]*", b"", t.screen)
                    self.assertEqual(Grid(80).replay(screen).lines()[1],
                                     "Enter a number :1" + (text if on and echo else "23"))
                    self.assertTrue(t.settings_restored())
        # The same signal sent by kill shows nothing.
        t = self.begin(b"1\r", setup=echoctl(True))
        t.type(b"12")
        t.settle(0.1)
        os.kill(t.pid, signal.SIGINT)
        self.assertEqual(t.wait(), -signal.SIGINT)
        self.assertEqual(Grid(80).replay(t.screen).lines()[1], "Enter a number :12")

    def test_sigterm_in_the_key_wait_restores_the_terminal(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(sig=sig):
                t = self.start()
                self.in_key_wait(t)
                os.kill(t.pid, sig)
                self.assertEqual(t.wait(), -sig)
                self.assertTrue(t.settings_restored())

    def test_a_signal_ignored_at_start_stays_ignored(self):
        t = self.begin(ignore=(signal.SIGHUP, signal.SIGINT))
        os.kill(t.pid, signal.SIGHUP)
        t.type(b"\x03")  # Ctrl-C: SIGINT, ignored too
        time.sleep(0.2)
        self.assertTrue(t.running())
        t.type(b"1\r")
        t.expect(b"Enter a number :")
        t.type(b"6\r")
        self.closing(t, b"6", b"y")
        self.assertTrue(t.settings_restored())


class Screen(TerminalCase):
    def test_no_clear_without_a_known_terminal_type(self):
        for term in ("dumb", None, "no-such-terminal"):
            with self.subTest(term=term):
                t = self.begin(term=term)
                self.assertEqual(t.screen, b"Enter max:")
                t.type(b"1\r")
                t.expect(b"Enter a number :")
                t.type(b"1\r")
                self.closing(t, b"1", b"e")

    def test_padding_markers_are_delays_not_text(self):
        # vt100's clear is "\E[H\E[J$<50>": the marker must not reach the screen.
        t = self.begin(term="vt100")
        self.assertEqual(t.screen, b"\x1b[H\x1b[JEnter max:")
        t.type(b"\x04")
        self.assertEqual(t.wait(), 3)

    @needs_tool("tic")
    def test_a_clear_that_erases_the_scrollback_too_clears_the_screen_only(self):
        d = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, d)
        src = os.path.join(d, "entry")
        with open(src, "w") as f:
            f.write("clear-e3|a terminal whose clear erases the scrollback too,\n"
                    "\tclear=\\E[H\\E[2J\\E[3J,\n")
        subprocess.run(["tic", "-o", d, src], check=True, capture_output=True)
        env = dict(base_env("clear-e3"), TERMINFO=d)
        with mock.patch("harness.base_env", lambda term: env):
            t = self.start(term="clear-e3")
        self.opening(t)
        self.assertEqual(t.screen, b"\x1b[H\x1b[2JEnter max:")
        t.type(b"\x04")
        self.assertEqual(t.wait(), 3)

    def test_redirected_output_gets_no_escape_bytes_while_the_screen_is_cleared(self):
        r, w = os.pipe()
        t = self.start(stdout=w)
        os.close(w)
        t.expect(CLEAR)
        t.type(b"3\r10\r20\r30\r")
        t.expect(b"30\r\n")
        self.closing(t, None, b"a", 97)
        out = b""
        while chunk := os.read(r, 4096):  # every writer is gone: read to the end
            out += chunk
        os.close(r)
        self.assertEqual(out, b"Enter max:" + b"Enter a number :" * 3 + b"Average=20")
        self.assertEqual(t.screen, CLEAR + b"3\r\n10\r\n20\r\n30\r\n")

    def test_closed_output_stays_closed(self):
        t = self.start(stdout="closed")
        t.expect(CLEAR)
        t.type(b"1\r5\r")
        t.expect(b"5\r\n")
        self.closing(t, None, b"b")
        self.assertNotIn(b"Enter", t.screen)
        self.assertTrue(t.screen.endswith(b"average: output lost: Bad file descriptor\r\r\n"),
                        t.screen)


class ProcessSetUps(TerminalCase):
    def test_started_by_a_script_in_the_foreground(self):
        # A child of sh, in sh's process group: not its group's leader.
        t = self.begin(wrap=["sh", "-c", '"$@"; exit $?', "sh"])
        self.assertTrue(t.screen.startswith(CLEAR), t.screen)
        t.type(b"1\r")
        t.expect(b"1\r\nEnter a number :")
        t.type(b"8\r")
        t.expect(b"8\r\nAverage=8")
        self.closing(t, None, b"s")
        self.assertTrue(t.settings_restored())

    def test_in_the_background_with_both_handles_redirected(self):
        # average <in >out &: nothing of the run reaches the terminal, the
        # screen clear neither.
        with tempfile.TemporaryFile() as inp, tempfile.TemporaryFile() as out:
            inp.write(b"1\n5\n")
            inp.seek(0)
            t = self.start(background=True, stdin=inp.fileno(), stdout=out.fileno())
            self.assertEqual(t.wait(), 26, "no key at the end of the input")
            out.seek(0)
            self.assertEqual(out.read(), dialogue(1, b"5"))
        self.assertEqual(t.screen, b"")
        self.assertTrue(t.settings_restored())

    def test_error_handle_closed_on_a_terminal(self):
        # A count of 0 takes the fault course; its report goes to handle 2,
        # which is closed: none of it reaches the screen.
        t = self.begin(stderr="closed")
        t.type(b"0\r")
        self.assertEqual(t.wait(), 3)
        self.assertEqual(t.screen, CLEAR + b"Enter max:0\r\n")
        self.assertTrue(t.settings_restored())

    def test_closed_error_handle_with_input_from_a_pipe(self):
        # echo 0 | average 2>&- from a terminal: the fault's report goes to
        # the closed handle 2, none of it to the screen.
        r, w = os.pipe()
        os.write(w, b"0\n")
        os.close(w)
        t = self.start(stdin=r, stderr="closed")
        os.close(r)
        self.assertEqual(t.wait(), 3)
        self.assertEqual(t.screen, CLEAR + b"Enter max:")

    @unittest.skipIf(COMMAND[0] != BIN, "an emulator opens files of its own on a closed handle 0 before the program starts")
    def test_closed_input_on_a_terminal(self):
        # average <&- at a terminal: the input is closed, and what is typed
        # is no number of it: the count read finds the end, and the fault
        # course follows at once.
        # (The terminal's own echo of the typing may come before the report,
        # which a slow start, under an emulator, lets it do.)
        t = self.start(stdin="closed")
        t.expect(b"Enter max:")
        t.type(b"1\r5\r")
        self.assertEqual(t.wait(), 3, "the typed numbers were read")
        self.assertIn(b"Floating point error: Domain.\r\r\nAbnormal program termination", t.screen)
        self.assertNotIn(b"Average=", t.screen)
        self.assertTrue(t.settings_restored())

    def test_input_opened_for_reading_only(self):
        # average < /dev/tty: the echo needs the terminal opened for writing.
        t = self.begin(stdin="read-only")
        t.type(b"1\r")
        t.expect(b"1\r\nEnter a number :")
        t.type(b"12" + b"\x7f" + b"3\r")
        self.closing(t, b"13", b"o")
        self.assertIn(b"Enter a number :12\b\x1b[K3\r\n", t.screen)
        self.assertTrue(t.settings_restored())

    def test_a_hang_up_with_sighup_ignored_hands_over_the_half_typed_line(self):
        # nohup, output to a pipe: 12 typed, then the terminal is gone. The
        # 12 is the count, and every read after it finds the input ended.
        r, w = os.pipe()
        t = self.start(ignore=(signal.SIGHUP,), stdout=w)
        os.close(w)
        t.wait_line_mode()
        t.type(b"12")
        t.expect(b"12")
        os.close(t.master)
        t.master = os.open(os.devnull, os.O_RDONLY)  # for the clean-up to close
        _, status = os.waitpid(t.pid, 0)
        t.status = exit_code(status)
        out = b""
        while chunk := os.read(r, 4096):
            out += chunk
        os.close(r)
        self.assertEqual(out.count(b"Enter a number :"), 12, out)
        self.assertTrue(out.startswith(b"Enter max:"), out)
        self.assertEqual(t.status, 26)

    def test_output_on_another_character_device_is_not_the_terminals_column(self):
        # With handle 1 on /dev/null no prompt stands before the line: it
        # starts in column 0 and wraps after 20.
        with open(os.devnull, "wb") as null:
            t = self.start(stdout=null.fileno(), width=20)
            t.expect(CLEAR)
            t.wait_line_mode()
            t.type(b"1\r" + b"2" * 25 + b"\r")
            self.closing(t, None, b"n")
        self.assertEqual(Grid(20).replay(t.screen).lines()[:3], ["1", "2" * 20, "2" * 5])


if __name__ == "__main__":
    unittest.main()
