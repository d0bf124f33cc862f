# SPDX-License-Identifier: MIT
"""Signals, stops and background runs: the terminal's settings on every way
out, and the program's own modes after a stop."""

import os
import signal
import termios
import unittest

from harness import BIN, CLEAR, COMMAND, Grid
from terminal_case import SHELL_AT_STOP, SecondTerminal, TerminalCase

# Signals whose default action ends the process, with or without a core dump.
ENDING = [signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGSEGV, signal.SIGABRT,
          signal.SIGBUS, signal.SIGILL, signal.SIGTRAP, signal.SIGXCPU, signal.SIGXFSZ,
          signal.SIGVTALRM, signal.SIGPROF, signal.SIGIO, signal.SIGPWR, signal.SIGSYS,
          signal.SIGRTMIN, signal.SIGRTMAX, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
if COMMAND[0] != BIN:
    # Started through a user-mode emulator: the host's first real-time
    # signal is the emulator's own and never reaches the program. SIGSEGV,
    # SIGBUS and SIGILL are those its own faults come by: a SIGSEGV or SIGILL
    # sent from outside while the program waited in ppoll now and then
    # (one to three runs in a thousand under load, on every emulated
    # machine) ended the emulator itself with SIGSEGV, before the program's
    # handler ran. Native runs never missed, nor did SIGUSR1, SIGTERM,
    # SIGTRAP or SIGABRT under the emulator; SIGBUS was not seen to miss,
    # but the emulator takes it as it takes SIGSEGV.
    for sig in (signal.SIGRTMIN, signal.SIGSEGV, signal.SIGBUS, signal.SIGILL):
        ENDING.remove(sig)


class JobCase(TerminalCase):
    def at_number_prompt(self, t):
        """Takes a run to its first read of a typed line (the count's), in
        line mode: the other place a signal finds it, besides the key wait
        (in_key_wait)."""
        self.opening(t)
        t.wait_line_mode()


class EndingSignals(JobCase):
    def test_each_ending_signal_restores_the_settings_and_ends_the_run_by_itself(self):
        for where in (self.at_number_prompt, self.in_key_wait):
            for sig in ENDING:
                with self.subTest(where=where.__name__, sig=signal.Signals(sig).name):
                    t = self.start()
                    where(t)
                    self.assertFalse(t.settings_restored(), "the program's own mode is on")
                    os.kill(t.pid, sig)
                    self.assertEqual(t.wait(), -sig)
                    self.assertTrue(t.settings_restored())


class Stops(JobCase):
    def test_a_stop_gives_the_terminal_back_and_a_continue_takes_it_again(self):
        # Run as a job of a shell: a session leader's own group is orphaned,
        # and the kernel does not stop an orphaned group for SIGTSTP.
        for where, key_wait, finish, status in (
                ("key wait", True, b"k", ord("k")),
                ("number prompt", False, b"1\r6\r", None)):
            for stop in (signal.SIGTSTP, signal.SIGSTOP):
                with self.subTest(where=where, stop=signal.Signals(stop).name):
                    t = self.start(background=True)
                    t.fg()
                    self.in_key_wait(t) if where == "key wait" else self.at_number_prompt(t)
                    # A second Ctrl-Z finds the first one's way back in place.
                    for _ in range(2 if stop == signal.SIGTSTP else 1):
                        self.stop(t, stop)
                        if stop == signal.SIGTSTP:
                            self.assertTrue(t.settings_restored(), "given back before the stop")
                        self.resume(t, key_wait)
                    if status is None:  # then a normal end
                        t.type(finish)
                        self.closing(t, b"6", b"z", msg="the key was taken without Enter")
                    else:
                        self.closing(t, None, finish, status, "the key was taken without Enter")
                    self.assertTrue(t.settings_restored())

    def test_a_half_typed_line_is_shown_again_after_a_stop(self):
        shell = SHELL_AT_STOP
        for stop, between, width, resized, lines in (
                (signal.SIGTSTP, shell, None, None,
                 ["Enter a number :12", "[1]+  Stopped   average", "$ fg", "average",
                  "Enter a number :123"]),
                (signal.SIGSTOP, shell, None, None,
                 ["Enter a number :12", "[1]+  Stopped   average", "$ fg", "average",
                  "Enter a number :123"]),
                # Nothing written between: the line is drawn over itself.
                (signal.SIGSTOP, b"", None, None, ["Enter a number :123"]),
                (signal.SIGTSTP, shell, 20, None,
                 ["Enter a number :12 x", "xxxxxx", "[1]+  Stopped   aver", "age", "$ fg",
                  "average", "Enter a number :12 x", "xxxxxx3"]),
                # Narrowed while stopped, so that the line takes two rows at
                # the new width: still drawn below the shell's lines, none of
                # them written over.
                (signal.SIGTSTP, shell, 40, 20,
                 ["Enter a number :12 x", "xxxxxx", "[1]+  Stopped   aver", "age", "$ fg",
                  "average", "Enter a number :12 x", "xxxxxx3"])):
            with self.subTest(stop=signal.Signals(stop).name, between=between, width=width,
                              resized=resized):
                t = self.start(background=True, width=width)
                t.fg()
                self.opening(t, b"1\r")
                typed = b"12" if width is None else b"12 xxxxxxx"
                t.type(typed)
                t.expect(typed)
                t.wait_line_mode()
                self.stop(t, stop, between)
                if resized:
                    # What stood before laid out again for the new width, as
                    # the terminal does: only the prompt, the echo and the
                    # shell's plain lines stand there.
                    t.resize(resized)
                self.resume(t)
                t.expect(b"Enter a number :" + typed[:4])
                t.type(b"3\r")
                self.closing(t, b"", b"s")
                self.assertEqual(Grid(resized or width or 80).replay(t.screen).lines(),
                                 ["Enter max:1", *lines, "Average=" + ("123" if width is None else "12")])
                self.assertTrue(t.settings_restored())

    def test_the_result_is_shown_again_after_a_stop_in_the_key_wait(self):
        shell = SHELL_AT_STOP
        for stop, between, number, lines in (
                (signal.SIGTSTP, shell, b"2\r",
                 ["Enter a number :2", "Average=2", "[1]+  Stopped   average", "$ fg", "average",
                  "Average=2"]),
                (signal.SIGSTOP, shell, b"2\r",
                 ["Enter a number :2", "Average=2", "[1]+  Stopped   average", "$ fg", "average",
                  "Average=2"]),
                # Nothing written between: drawn over itself.
                (signal.SIGSTOP, b"", b"2\r", ["Enter a number :2", "Average=2"]),
                # The line handed over with Ctrl-D: what stands on the row is
                # not known, and nothing is drawn for it.
                (signal.SIGTSTP, shell, b"2 \x04",
                 ["Enter a number :2 Average=2", "[1]+  Stopped   average", "$ fg", "average", ""])):
            with self.subTest(stop=signal.Signals(stop).name, between=between, number=number):
                t = self.start(background=True)
                t.fg()
                self.opening(t, b"1\r")
                t.type(number)
                t.expect(b"Average=2")
                t.wait_key_mode()
                t.settle(0.1)
                self.stop(t, stop, between)
                self.resume(t, key_wait=True)
                t.settle(0.2)
                self.closing(t, None, b"r")
                self.assertEqual(Grid(80).replay(t.screen).lines(), ["Enter max:1", *lines])
                self.assertTrue(t.settings_restored())

    def test_a_half_typed_line_on_a_terminal_that_cannot_move_up(self):
        # The line kept to its row is drawn again whole after fg, its
        # prompt first, on the fresh row the shell left.
        t = self.start(background=True, term="dumb", width=30)
        t.fg()
        self.opening(t, b"1\r")
        t.type(b"12 abc")
        t.expect(b"abc")
        t.wait_line_mode()
        self.stop(t, signal.SIGTSTP, SHELL_AT_STOP)
        self.resume(t)
        t.settle(0.2)
        t.type(b"d\r")
        self.closing(t, b"12", b"s")
        self.assertEqual(Grid(30).replay(t.screen).lines(),
                         ["Enter max:1", "Enter a number :12 abc", "[1]+  Stopped   average", "$ fg",
                          "average", "Enter a number :12 abcd", "Average=12"])

    def test_a_row_whose_text_is_not_known_is_left_as_it_stands(self):
        # A line handed over with Ctrl-D: the next prompt follows on the same
        # row, so what stands before the next line is not known. A stop and
        # continue with nothing written between leaves that row alone.
        t = self.start(background=True)
        t.fg()
        self.opening(t, b"2\r")
        t.type(b"2 \x04")
        t.expect(b"Enter a number :")
        t.wait_line_mode()
        t.settle(0.1)
        self.stop(t, signal.SIGSTOP)
        self.resume(t)
        t.settle(0.2)
        self.assertEqual(Grid(80).replay(t.screen).lines(),
                         ["Enter max:2", "Enter a number :2 Enter a number :"])
        t.type(b"4\r")
        self.closing(t, b"3", b"u")

    def test_continued_in_the_background_it_waits_for_the_foreground_to_draw(self):
        t = self.start(background=True)
        t.fg()
        self.opening(t, b"1\r")
        t.type(b"12")
        t.expect(b"12")
        t.wait_line_mode()
        self.stop(t, signal.SIGSTOP)
        t.take_back()
        os.kill(t.program, signal.SIGCONT)  # as kill -CONT does, the shell keeping the terminal
        t.wait_state("T")
        t.settle(0.1)
        drawn = len(t.screen)
        self.assertTrue(t.settings_restored(), "the shell's settings left alone")
        # A key typed meanwhile, with the shell's echo off (its own line
        # editor's), waits in the queue: it is echoed after the line is
        # drawn again, not before.
        quiet = termios.tcgetattr(t.slave)
        quiet[3] &= ~termios.ECHO
        termios.tcsetattr(t.slave, termios.TCSANOW, quiet)
        t.type(b"4")
        t.settle(0.1)
        self.assertEqual(t.screen[drawn:], b"", "nothing echoed from the background")
        t.fg()
        t.wait_line_mode()
        t.expect(b"Enter a number :12")
        self.assertGreater(t.mark, drawn, "drawn again once in the foreground")
        t.expect(b"4")
        self.assertNotIn(b"4", t.screen[drawn:t.mark - 1], "the key echoed before the line")
        t.type(b"3\r")
        self.closing(t, b"1243", b"c")
        self.assertEqual(Grid(80).replay(t.screen).lines()[1], "Enter a number :1243")

    def test_the_mean_is_drawn_once_after_a_continue_in_the_background_and_a_narrowing(self):
        t = self.start(background=True, width=20)
        t.fg()
        self.in_key_wait(t)
        t.settle(0.1)
        self.stop(t, signal.SIGSTOP)
        t.take_back()
        os.kill(t.program, signal.SIGCONT)  # continued while the shell keeps the terminal
        t.wait_state("T")
        at = len(t.screen)
        os.write(t.slave, b"\r\n$ fg\r\naverage\r\n")  # the shell's lines, then fg
        t.resize(8)
        t.fg()
        t.settle(0.3)
        self.closing(t, None, b"q")
        # "Average=2" laid out again at 8 columns over two rows, the shell's
        # lines below; then the mean once more, below them.
        self.assertEqual(self.relaid(t, at, 8, b"Average=2"),
                         ["Average=", "2", "$ fg", "average", "Average=", "2"])


class Background(TerminalCase):
    def test_a_run_started_in_the_background_waits_for_the_foreground(self):
        t = self.start(background=True)
        t.wait_state("T")
        t.settle(0.1)
        self.assertEqual(t.screen, b"", "nothing written from the background")
        self.assertTrue(t.settings_restored(), "the settings untouched from the background")
        t.fg()
        self.opening(t)
        t.type(b"2\r3\r4\r")
        self.closing(t, b"3.5", b"b")
        self.assertEqual(t.screen, CLEAR + b"Enter max:2\r\nEnter a number :3\r\n"
                         b"Enter a number :4\r\nAverage=3.5")
        self.assertTrue(t.settings_restored())

    def test_a_run_started_in_the_background_keeps_the_settings_it_is_brought_forward_with(self):
        # Started while the shell's own line editor has the terminal, with
        # neither echo nor canonical input: fg gives the job the shell's
        # settings for jobs, and those are the ones the run works from
        # (echoctl: ^C shown) and gives back at its end.
        def editing(a):
            a[3] &= ~(termios.ECHO | termios.ICANON | termios.ECHOCTL)
            return a
        for end in ("key", "interrupt"):
            with self.subTest(end=end):
                t = self.start(background=True, setup=editing)
                t.wait_state("T")
                jobs = termios.tcgetattr(t.slave)
                jobs[3] |= termios.ECHO | termios.ICANON | termios.ECHOCTL
                termios.tcsetattr(t.slave, termios.TCSANOW, jobs)
                jobs = termios.tcgetattr(t.slave)
                t.fg()
                self.opening(t, b"1\r")
                t.type(b"12")
                if end == "key":
                    t.type(b"\r")
                    self.closing(t, b"12", b"k")
                else:
                    t.settle(0.1)
                    t.type(b"\x03")
                    self.assertEqual(t.wait(), -signal.SIGINT)
                    self.assertEqual(Grid(80).replay(t.screen).lines()[1], "Enter a number :12^C")
                self.assertEqual(termios.tcgetattr(t.slave), jobs)

    def test_the_end_of_a_run_left_behind_keeps_the_new_owners_settings(self):
        t = self.start(background=True)
        t.fg()
        self.in_key_wait(t)
        t.take_back()
        # Another job owns the terminal now, with settings of its own.
        theirs = termios.tcgetattr(t.slave)
        theirs[3] = (theirs[3] | termios.ICANON) & ~termios.ECHO
        termios.tcsetattr(t.slave, termios.TCSANOW, theirs)
        theirs = termios.tcgetattr(t.slave)
        os.kill(t.program, signal.SIGTERM)
        self.assertEqual(t.wait(), -signal.SIGTERM)
        self.assertEqual(termios.tcgetattr(t.slave), theirs)


class OtherTerminal(TerminalCase):
    def test_input_from_a_terminal_that_is_not_the_controlling_one(self):
        other = SecondTerminal(self)
        before = termios.tcgetattr(other.slave)
        t = self.begin(stdin=other.slave)
        other.type(b"1\r9\r")
        t.expect(b"Average=9")
        other.press(t, b"w")
        self.assertEqual(termios.tcgetattr(other.slave), before)


class KeyWait(TerminalCase):
    def test_a_resize_in_the_key_wait_draws_the_mean_again_for_the_new_width(self):
        t = self.begin(width=20)
        t.type(b"2\r12\r13\r")
        t.expect(b"Average=12.5")
        t.wait_key_mode()
        # The terminal lays the row out again: "Average=12" / ".5".
        at = self.resize(t, 10)
        t.settle(0.3)
        self.closing(t, None, b"k")
        self.assertEqual(self.relaid(t, at, 10, b"Average=12.5"), ["Average=12", ".5"])

    def test_escape_alone_answers_without_the_line_editors_longer_wait(self):
        # The key wait gives a sequence 100 ms after Escape, the number
        # prompt 500: well within the second.
        t = self.start()
        self.in_key_wait(t)
        t.type(b"\x1b")
        self.assertEqual(t.wait(timeout=0.45), 27)

    def test_an_unfinished_sequence_is_answered_within_half_a_second_or_so(self):
        for keys in (b"\x1b[", b"\x1bO", b"\x1b[12"):
            with self.subTest(keys=keys):
                t = self.start()
                self.in_key_wait(t)
                t.type(keys)
                self.assertEqual(t.wait(timeout=1.5), 0)
                self.assertEqual(t.pending_input(), 0)

    def test_escape_alone_answers_at_once(self):
        t = self.start()
        self.in_key_wait(t)
        t.type(b"\x1b")
        # Within a second: the harness's own 5-second wait must not hide a
        # follow-up wait of seconds.
        self.assertEqual(t.wait(timeout=1.0), 27)
        self.assertEqual(t.pending_input(), 0)

    def test_a_key_sequence_dribbled_15_ms_apart_is_one_key(self):
        t = self.start()
        self.in_key_wait(t)
        t.type_slowly(b"\x1b[A", 0.015)
        self.assertEqual(t.wait(), 0)
        self.assertEqual(t.pending_input(), 0, "nothing left for the shell")


if __name__ == "__main__":
    unittest.main()
