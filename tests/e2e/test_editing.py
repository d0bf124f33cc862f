# SPDX-License-Identifier: MIT
"""Typing at the program on a pseudo-terminal: keys typed ahead, the line
editor's keys, and long lines."""

import os
import re
import resource
import subprocess
import tempfile
import termios
import time
import unittest

from harness import CLEAR, Grid
from terminal_case import TerminalCase
from tools import needs_tool

LEFT, RIGHT, UP, DOWN = b"\x1b[D", b"\x1b[C", b"\x1b[A", b"\x1b[B"
HOME, END, DELETE = b"\x1b[H", b"\x1b[F", b"\x1b[3~"


def shown(screen, width=80):
    """The last row as the screen model (harness.Grid) shows it after these
    bytes, whatever sequences drew it."""
    return Grid(width).replay(screen).lines()[-1]


def before_enter(screen):
    """The screen up to the line end that the last Enter echoed."""
    return screen[:screen.rfind(b"\r\n")]


class Typeahead(TerminalCase):
    # Each: typed before start-up (while the shell's line editor had CR-to-NL
    # mapping and echo off), then typed once the program reads; the mean and
    # the key's status.
    QUEUED = [
        ("a CR-ended count", b"3\r", b"10\r20\r30\r", b"20", b"a", 97),
        ("a whole session in one burst", b"3\r10\r20\r30\ra", b"", b"20", b"", 97),
        ("numbers and the key in one burst", b"1\r4\ra", b"", b"4", b"", 97),
        ("LF line ends", b"2\n5\n7\nq", b"", b"6", b"", ord("q")),
        ("CR LF line ends: one Enter each", b"2\r\n5\r\n7\r\nq", b"", b"6", b"", ord("q")),
    ]

    def test_keys_queued_before_start_up_are_taken_in_order(self):
        for name, ahead, later, mean, key, status in self.QUEUED:
            with self.subTest(name):
                t = self.begin(typeahead=ahead)
                t.type(later)
                t.expect(b"Average=" + mean)
                if key:
                    t.press(key)
                self.assertEqual(t.wait(), status)
                # The echo shows each answer after its prompt; the key never shows.
                numbers = re.findall(rb"\d+", ahead + later)
                count = int(numbers[0])
                want = b"Enter max:" + numbers[0] + b"\r\n" + b"".join(
                    b"Enter a number :" + n + b"\r\n" for n in numbers[1:count + 1])
                self.assertEqual(t.screen, CLEAR + want + b"Average=" + mean)
                self.assertTrue(t.settings_restored())
                self.assertEqual(t.pending_input(), 0)

    def test_typeahead_shows_after_its_prompt_and_the_key_never_shows(self):
        t = self.start()
        t.wait_line_mode()
        self.opening(t)
        t.type(b"2\r5\r7\rq")
        self.assertEqual(t.wait(), ord("q"))
        self.assertEqual(t.screen, CLEAR + b"Enter max:2\r\nEnter a number :5\r\n"
                         b"Enter a number :7\r\nAverage=6")
        self.assertTrue(t.settings_restored())


class Editing(TerminalCase):
    # Keys typed at a number prompt (then Enter), the number read, and what
    # the line shows at Enter.
    CASES = [
        ("left, then insert", b"2" + LEFT + b"1", b"12", b"12"),
        ("left and right", b"13" + LEFT + LEFT + RIGHT + b"2", b"123", b"123"),
        ("backspace (DEL)", b"129\x7f5", b"125", b"125"),
        ("backspace (^H)", b"129\x085", b"125", b"125"),
        ("backspace in mid-line", b"193" + LEFT + b"\x7f", b"13", b"13"),
        ("home and end", b"23" + HOME + b"1" + END + b"4", b"1234", b"1234"),
        ("^A and ^E", b"23\x011\x054", b"1234", b"1234"),
        ("the Linux console's home", b"23\x1b[1~1", b"123", b"123"),
        ("delete", b"923" + HOME + DELETE, b"23", b"23"),
        ("^U", b"99\x157", b"7", b"7"),
        ("^U keeps what follows the cursor", b"994" + LEFT + b"\x15", b"4", b"4"),
        ("^W", b"1 99\x17\x1742", b"42", b"42"),
        ("an F-key changes nothing", b"1\x1b[15~2", b"12", b"12"),
        ("F1 changes nothing", b"1\x1bOP2", b"12", b"12"),
        ("Ctrl-Up changes nothing", b"1\x1b[1;5A2", b"12", b"12"),
        ("the Linux console's F1 changes nothing", b"1\x1b[[A2", b"12", b"12"),
        ("Alt with a key changes nothing", b"1\x1bx2", b"12", b"12"),
        ("Ctrl-Z shows as ^Z", b"7\x1a", b"7", b"7^Z"),
        ("text put before a control character", b"7\x1a" + LEFT + b"8", b"78", b"78^Z"),
        ("Ctrl-D hands the line over without its end", b"1\x042", b"12", b"12"),
        ("Ctrl-D on a character deletes it", b"45" + HOME + b"\x041", b"15", b"15"),
        ("Ctrl-D in mid-line", b"123" + LEFT * 2 + b"\x04", b"13", b"13"),
        ("^K deletes to the end of the line", b"1234" + LEFT * 3 + b"\x0b", b"1", b"1"),
        ("^K at the end changes nothing", b"12\x0b3", b"123", b"123"),
        ("^L draws the prompt and the line again", b"12\x0c3", b"123", b"123"),
        ("^L in mid-line", b"13" + LEFT + b"\x0c2", b"123", b"123"),
        ("lnext (^V) takes the next key as text", b"12\x16\x153", b"12", b"12^U3"),
        ("lnext takes Escape as text", b"5\x16\x1b", b"5", b"5^["),
        ("a modified Up in application mode is not Up", b"7\x1bO5A", b"7", b"7"),
    ]

    def test_editing_keys(self):
        for name, keys, number, line in self.CASES:
            with self.subTest(name):
                t = self.begin(b"1\r")
                t.type(keys + b"\r")
                t.expect(b"Average=" + number)
                self.assertEqual(shown(before_enter(t.screen)),
                                 "Enter a number :" + line.decode())
                self.assertNotIn(b"\x1b[A", t.screen)
                self.closing(t, None, b"e")
                self.assertEqual(t.pending_input(), 0)

    # The user's own editing characters, printable ones among them, as the
    # kernel's line handling honours them: (name, settings, keys, number,
    # line shown).
    OWN = [
        ("erase set to #", {termios.VERASE: b"#"}, b"12#3", b"13", b"13"),
        ("kill set to @", {termios.VKILL: b"@"}, b"99@7", b"7", b"7"),
        # The blank before the word stays: 5 is typed after it.
        ("word erase set to %", {termios.VWERASE: b"%"}, b"4 99%5", b"4", b"4 5"),
        ("lnext takes the erase character as text", {termios.VERASE: b"#"}, b"12\x16#3",
         b"12", b"12#3"),
        ("lnext set to ^X", {termios.VLNEXT: b"\x18"}, b"1\x18\x7f2", b"1", b"1^?2"),
        ("lnext set to a printable one", {termios.VLNEXT: b"\\", termios.VERASE: b"#"},
         b"12\\#3", b"12", b"12#3"),
        ("lnext off: ^V is text", {termios.VLNEXT: b"\0"}, b"3\x16", b"3", b"3^V"),
        ("erase off: # is text", {termios.VERASE: b"\0"}, b"5#", b"5", b"5#"),
    ]

    def test_the_users_own_editing_characters(self):
        for name, chars, keys, number, line in self.OWN:
            def setup(t, chars=chars):
                for which, c in chars.items():
                    t[6][which] = c
                return t
            with self.subTest(name):
                t = self.begin(b"1\r", setup=setup)
                t.type(keys + b"\r")
                t.expect(b"Average=" + number)
                self.assertEqual(shown(before_enter(t.screen)),
                                 "Enter a number :" + line.decode())
                self.closing(t, None, b"e")
                self.assertTrue(t.settings_restored())

    # After Escape the editor waits half a second for the rest of a key:
    # (name, keys typed one after another with the gap between, number).
    SLOW = [
        ("an arrow key over a slow link", [b"12", b"\x1b", b"[", b"D", b"3\r"], 0.2, b"132"),
        ("application mode over a slow link", [b"12", b"\x1b", b"O", b"D", b"3\r"], 0.2, b"132"),
        ("Escape, then a key on its own: the key is kept", [b"1", b"\x1b", b"5\r"], 0.2, b"15"),
        ("Escape, then a key after the wait", [b"1", b"\x1b", b"5\r"], 0.7, b"15"),
    ]

    def test_keys_after_escape_over_a_slow_link(self):
        for name, keys, gap, number in self.SLOW:
            with self.subTest(name):
                t = self.begin(b"1\r")
                for i, k in enumerate(keys):
                    if i:
                        time.sleep(gap)
                    t.type(k)
                t.expect(b"Average=" + number)
                self.assertEqual(t.screen.rsplit(b"Average=", 1)[1], number)
                # Nothing of the key's sequence shows on the line.
                self.assertEqual(shown(before_enter(t.screen)),
                                 "Enter a number :" + number.decode())
                self.closing(t, None, b"q")

    def test_ctrl_l_draws_the_line_again_over_what_else_was_written(self):
        # Another program's output moved the cursor to a fresh row: ^L puts
        # the prompt and the line there, the row's noise written over.
        t = self.begin(b"1\r")
        t.type(b"12")
        t.expect(b"12")
        os.write(t.slave, b"\r\nnoise")
        t.type(b"\x0c3\r")
        self.closing(t, b"123", b"l")
        self.assertEqual(Grid(80).replay(t.screen).lines(),
                         ["Enter max:1", "Enter a number :12", "Enter a number :123", "Average=123"])

    def test_ctrl_d_right_after_a_line_handed_over_ends_the_input(self):
        # 12 handed over without its end, then the end: 12 is the first
        # number, and the three reads after it end at once.
        t = self.begin(b"4\r")
        t.type(b"12\x04")
        t.expect(b"12")
        t.type(b"\x04")
        t.expect(b"Average=3")
        self.assertEqual(Grid(80).replay(t.screen).lines(),
                         ["Enter max:4", "Enter a number :12" + "Enter a number :" * 3 + "Average=3"])
        self.closing(t, None, b"d")

    def test_ctrl_l_over_a_wrapped_line_draws_it_once(self):
        # The picture after ^L is the one before it; the line is then
        # cleared and answered, and only the count's two prompts show.
        for width, typed in ((80, "7" * 70), (10, "7" * 70), (80, "漢" * 35)):
            with self.subTest(width=width, typed=typed[:3]):
                t = self.begin(b"2\r", width=width)
                t.type(typed.encode())
                t.settle()
                before = Grid(width).replay(t.screen).lines()
                t.type(b"\x0c")
                t.settle()
                self.assertEqual(Grid(width).replay(t.screen).lines(), before)
                t.type(b"\x155\r7\r")
                self.closing(t, b"6", b"l")
                want = Grid(width).replay(b"Enter max:2\r\nEnter a number :5\r\n"
                                          b"Enter a number :7\r\nAverage=6").lines()
                self.assertEqual(Grid(width).replay(t.screen).lines(), want)

    def test_an_edit_of_a_recalled_line_stays_until_enter(self):
        # 22 recalled and made 223, Up to 11 and Down again: still 223; the
        # history keeps 22 as it was entered.
        t = self.begin(b"4\r")
        t.type(b"11\r22\r" + UP + b"3" + UP + DOWN)
        t.settle()
        self.assertEqual(shown(t.screen), "Enter a number :223")
        t.type(b"\r" + UP + UP + b"\r")
        self.closing(t, b"69.5", b"h")  # (11 + 22 + 223 + 22) / 4
        self.assertEqual(Grid(80).replay(t.screen).lines()[1:5],
                         ["Enter a number :11", "Enter a number :22", "Enter a number :223",
                          "Enter a number :22"])

    # The line editor's corners as a user meets them: (name, the count
    # typed, the keys typed after it, what the screen then shows as the
    # dialogue's own bytes would lay it out).
    CORNERS = [
        ("Ctrl-D on a character", b"1\r", b"45" + HOME + b"\x041\r",
         b"Enter max:1\r\nEnter a number :15\r\nAverage=15"),
        ("Ctrl-D twice after text", b"4\r", b"12\x04\x04",
         b"Enter max:4\r\nEnter a number :12" + b"Enter a number :" * 3 + b"Average=3"),
        ("an edit of a recalled line", b"3\r", b"11\r22\r" + UP + b"3" + UP + DOWN + b"\r",
         b"Enter max:3\r\nEnter a number :11\r\nEnter a number :22\r\nEnter a number :223"
         b"\r\nAverage=85.333336"),
        ("Ctrl-L over a long line, then a fresh one", b"2\r", b"7" * 30 + b"\x0c\x155\r7\r",
         b"Enter max:2\r\nEnter a number :5\r\nEnter a number :7\r\nAverage=6"),
    ]

    def test_the_corners_on_three_terminals_at_three_widths(self):
        for term in ("xterm-256color", "vt100", "dumb"):
            for width in (10, 20, 80):
                for name, count, keys, dialogue_bytes in self.CORNERS:
                    with self.subTest(name, term=term, width=width):
                        t = self.begin(count, width=width, term=term)
                        t.type(keys)
                        mean = dialogue_bytes.rsplit(b"Average=", 1)[1]
                        self.closing(t, mean, b"c")
                        if term == "dumb" and width < 80:
                            # Kept to one row, a line that would start with
                            # fewer than two cells left starts on the next.
                            dialogue_bytes = dialogue_bytes.replace(b":12Enter", b":12\r\nEnter")
                        self.assertEqual(Grid(width).replay(t.screen[t.screen.find(b"Enter"):]).lines(),
                                         Grid(width).replay(dialogue_bytes).lines())

    def test_a_long_pasted_line_is_taken_whole(self):
        # 32767 numbers on one line of 65,534 bytes and more: the time each
        # key takes must not grow with the line (make bench shows it).
        count = 32767
        line = b"%d" % count + b" 1" * count
        t = self.begin(width=80)
        t.type(line + b"\r")
        self.closing(t, b"", b"p", timeout=30)
        self.assertTrue(t.screen.endswith(b"Average=1"), t.screen[-40:])

    def test_up_and_down_recall_the_earlier_lines(self):
        t = self.begin(b"3\r")
        t.type(b"4\r")
        t.expect(b"Enter a number :")
        t.type(b"\r" + UP + b"\r")  # an empty line is not kept: 4 again
        t.expect(b"Enter a number :")
        # Up thrice reaches the count's line (3); down thrice comes back to
        # the line being typed.
        t.type(b"55" + UP * 3 + DOWN * 3 + b"\r")
        t.expect(b"Average=21")
        self.assertEqual(shown(before_enter(t.screen)), "Enter a number :55")
        self.closing(t, None, b"u")

    def test_a_sequence_dribbled_15_ms_apart_is_one_key(self):
        t = self.begin(b"1\r")
        t.type(b"2")
        t.type_slowly(LEFT, 0.015)
        t.type(b"1\r")
        self.closing(t, b"12", b"d")

    def test_a_line_longer_than_the_terminals_own_limit_is_taken_whole(self):
        line = b"3" + b" " * 5000 + b"10 20 30"
        t = self.begin()
        t.type(line + b"\r")
        self.closing(t, b"20", b"l", timeout=20)
        self.assertEqual(t.screen, CLEAR + b"Enter max:" + line + b"\r\n" +
                         b"Enter a number :" * 3 + b"Average=20")

    # The checked build's runtime and an emulator need far more memory of
    # their own than the limit leaves.
    @unittest.skipIf("ASAN_OPTIONS" in os.environ or os.environ.get("AVERAGE_LAUNCHER"),
                     "the limit would starve the runtime, not the line editor")
    def test_keys_that_find_no_room_are_dropped_and_the_line_is_kept(self):
        # Its count, then far more blanks than a megabyte leaves room for
        # (the line and its picture), then the numbers, which are dropped with the blanks past
        # the room.
        blanks = 120000
        line = b"2" + b" " * blanks + b"10 20"
        t = self.begin(limits=[(resource.RLIMIT_DATA, 1 << 20)])
        t.type(line + b"\r")
        t.expect(b"Enter a number :", timeout=60)
        t.type(b"4\r")
        t.expect(b"Enter a number :")
        t.type(UP + b"\r")  # recall still works
        self.closing(t, b"4", b"m")
        kept = t.screen.index(b"\r\n") - len(CLEAR + b"Enter max:2")
        self.assertGreater(kept, 0)
        self.assertLess(kept, blanks)
        self.assertEqual(t.screen, CLEAR + b"Enter max:2" + b" " * kept + b"\r\n" +
                         b"Enter a number :4\r\nEnter a number :4\r\nAverage=4")
        self.assertTrue(t.settings_restored())

    @unittest.skipIf("ASAN_OPTIONS" in os.environ or os.environ.get("AVERAGE_LAUNCHER"),
                     "the limit would starve the runtime, not the line editor")
    def test_a_key_put_in_mid_line_that_finds_no_room_is_dropped(self):
        # The count's line, then more blanks than the room left, then a 9
        # put before it all: it is dropped, and the count is still 2.
        t = self.begin(limits=[(resource.RLIMIT_DATA, 1 << 20)])
        t.type(b"2" + b" " * 120000 + HOME + b"9\r")
        t.expect(b"Enter a number :", timeout=60)
        t.type(b"4\r4\r")
        self.closing(t, b"4", b"m")
        self.assertEqual(t.screen.count(b"Enter a number :"), 2)

    def test_enter_shows_as_cr_lf_without_the_terminals_own_lf_mapping(self):
        # Without output processing the LF mapping is off too.
        for name, off in (("no LF mapping", termios.ONLCR), ("no output processing", termios.OPOST)):
            with self.subTest(name):
                t = self.begin(b"1\r", setup=lambda s: [s[0], s[1] & ~off, *s[2:]])
                t.type(b"8\r")
                self.closing(t, b"8", b"k")
                # A bare LF would leave Average= below the 8, not at the row's start.
                self.assertEqual(Grid().replay(t.screen).lines(),
                                 ["Enter max:1", "Enter a number :8", "Average=8"])
                self.assertTrue(t.settings_restored())


class Screen(TerminalCase):
    def answer(self, keys, width=None, count=b"1\r", term="xterm", at_once=False):
        """Answers the count, then types keys and Enter at the number prompt;
        the screen's lines as a terminal shows them at the end (one that
        wraps at once, with at_once)."""
        t = self.begin(count, width=width, term=term)
        t.type(keys + b"\r")
        self.closing(t, b"", b"w")
        self.assertTrue(t.settings_restored())
        return t, Grid(width or 80, at_once=at_once).replay(t.screen).lines()

    def check(self, cases, width=None, term="xterm", at_once=False):
        for name, keys, mean, lines in cases:
            with self.subTest(name, width=width, term=term, at_once=at_once):
                _, shown = self.answer(keys, width, term=term, at_once=at_once)
                self.assertEqual(shown, ["Enter max:1", *lines, "Average=" + mean])


class Tabs(Screen):
    # Typed at the prompt, which ends in column 16; stops every 8 columns.
    CASES = [
        ("a tab after a digit", b"1\t2", "1", ["Enter a number :1       2"]),
        ("erased again", b"1\t2\x7f\x7f5", "15", ["Enter a number :15"]),
        ("put before the text", b"12" + HOME + b"\t", "12", ["Enter a number :        12"]),
        ("one of two taken out", b"1\t\t2" + LEFT + LEFT + DELETE, "1",
         ["Enter a number :1       2"]),
        ("the text after a tab edited", b"4\tab" + LEFT + b"\x7fx", "4",
         ["Enter a number :4       xb"]),
        ("a tab grows as text before it is taken out", b"123456\t7" + HOME + DELETE * 5, "6",
         ["Enter a number :6       7"]),
        ("^U over a tab", b"\t9" + LEFT + b"\x15", "9", ["Enter a number :9"]),
        ("^W over a tab", b"8 \tzz\x17", "8", ["Enter a number :8"]),
        ("^W across a tab takes only the word", b"12\tab\x17x", "12",
         ["Enter a number :12" + " " * 6 + "x"]),
    ]

    def test_a_tab_moves_to_the_next_stop_and_edits_around_it_leave_the_line_right(self):
        self.check(self.CASES)

    def test_a_terminal_without_clearing_sequences_is_blanked_with_spaces(self):
        self.check(self.CASES, term="dumb")

    def test_a_tab_at_the_right_edge_goes_no_further(self):
        self.check([("to the last column", b"1\tx", "1", ["Enter a number :1  x"]),
                    ("then wrapped text", b"1\txy", "1", ["Enter a number :1  x", "y"])],
                   width=20)

    def test_recall_of_a_line_with_tabs(self):
        t = self.begin(b"2\t\t\r")
        t.type(b"1\r")
        t.expect(b"Enter a number :")
        t.type(b"3\t7" + UP + UP + b"\r")
        self.closing(t, b"", b"r")
        self.assertEqual(Grid().replay(t.screen).lines(),
                         ["Enter max:2", "Enter a number :1", "Enter a number :2", "Average=1.5"])


class Wrapping(Screen):
    # At 20 columns the line has 4 columns left on the prompt's row.
    NARROW = [
        ("plain typing", b"12 abcdefghijkl", "12", ["Enter a number :12 a", "bcdefghijkl"]),
        ("left across the wrap", b"12 abcdefghijkl" + LEFT * 12 + b"Z", "12",
         ["Enter a number :12 Z", "abcdefghijkl"]),
        ("home and end", b"12 abcdefghijkl" + HOME + b"3" + END + b"m", "312",
         ["Enter a number :312", "abcdefghijklm"]),
        ("right across the wrap", b"12 abcdef" + HOME + RIGHT * 5 + b"Y", "12",
         ["Enter a number :12 a", "bYcdef"]),
        # Enter then goes to the row the line no longer takes.
        ("backspace back over the wrap", b"12 abcd\x7f\x7f\x7f\x7f", "12",
         ["Enter a number :12"]),
        ("delete at the start", b"12 abcdefghijkl" + HOME + DELETE, "2",
         ["Enter a number :2 ab", "cdefghijkl"]),
        ("^U", b"99 abcdefgh\x155", "5", ["Enter a number :5"]),
        ("^W", b"5 abcdefghijklmn\x17", "5", ["Enter a number :5"]),
        ("a row filled exactly", b"1234", "1234", ["Enter a number :1234"]),
        ("then more", b"12345", "12345", ["Enter a number :1234", "5"]),
        ("left from a filled row", b"1234" + LEFT + b"9", "12394",
         ["Enter a number :1239", "4"]),
        ("backspace from a filled row", b"1234\x7f", "123", ["Enter a number :123"]),
        ("over three rows, then home", b"7 " + b"x" * 40 + HOME + b"-", "-7",
         ["Enter a number :-7 x", "x" * 20, "x" * 19]),
        ("a control character split by the edge", b"123\x01\x05\x14", "123",
         ["Enter a number :123^", "T"]),
        ("end onto a row filled exactly", b"1234" + HOME + END + b"\x7f5", "1235",
         ["Enter a number :1235"]),
        ("left from the row after a filled one", b"12345" + LEFT * 2 + b"x", "123",
         ["Enter a number :123x", "45"]),
    ]

    # UTF-8 at 20 columns: two-, three- and four-byte characters, wide ones
    # and combining marks, edited in a row and across the wrap.
    UTF8 = [
        ("backspace over e acute", "1é\x7f2", "12", ["Enter a number :12"]),
        ("backspace over an inverted question mark", "3¿\x7f", "3", ["Enter a number :3"]),
        ("left over the euro sign, then insert", "1€" + "\x1b[D" + "2", "12", ["Enter a number :12€"]),
        ("delete over a four-byte character", "5𝄞9\x1b[D\x1b[D\x1b[3~", "59",
         ["Enter a number :59"]),
        ("home and right over two-byte ones", "5éé\x1b[H\x1b[C\x1b[3~", "5",
         ["Enter a number :5é"]),
        ("a wide character, left and insert", "1漢2\x1b[Dx", "1", ["Enter a number :1漢x", "2"]),
        ("backspace over a wide character", "1漢\x7f2", "12", ["Enter a number :12"]),
        ("a combining mark goes with its letter", "1e\u0301\x1b[D2", "12",
         ["Enter a number :12e\u0301"]),
        ("two-byte ones across the wrap", "12 aébc\x1b[D\x1b[D\x1b[D\x1b[D\x7f", "12",
         ["Enter a number :12aé", "bc"]),
        ("a wide character at the edge goes on whole", "12 漢\x1b[Dx", "12",
         ["Enter a number :12 x", "漢"]),
        ("wide characters across the wrap, then home", "7 漢字漢\x1b[H-", "-7",
         ["Enter a number :-7", "漢字漢"]),
        ("right over a letter and its mark", "5e\u0301\x1b[H\x1b[C\x1b[Cx", "5",
         ["Enter a number :5e\u0301x"]),
        ("delete takes a letter with its mark", "5e\u0301x\x1b[D\x1b[D\x1b[3~", "5",
         ["Enter a number :5x"]),
    ]

    def test_utf8_editing_at_20_columns(self):
        self.check([(n, k.encode(), m, l) for n, k, m, l in self.UTF8], width=20)

    def test_editing_a_line_that_wraps_at_20_columns(self):
        self.check(self.NARROW, width=20)

    def test_a_terminal_without_a_column_address_moves_right_from_the_row_start(self):
        self.check(self.NARROW, width=20, term="vt100")

    def test_a_terminal_said_to_wrap_at_once(self):
        # ansi's description says so; most terminals given it (tmux among
        # them) still wait for the next character: either way the same.
        self.check(self.NARROW, width=20, term="ansi")
        self.check(self.NARROW, width=20, term="ansi", at_once=True)
        self.check([("right over the wrap, then left", b"12 abcd" + RIGHT + b"e" + LEFT + b"f",
                     "12", ["Enter a number :12 abcdf", "e"])], width=24, term="ansi")
        for at_once in (False, True):
            self.check([("right onto the wrap, then left", b"12345" + HOME + RIGHT * 4 + LEFT,
                         "12345", ["Enter a number :1234", "5"]),
                        ("a tab at the start of a row reached by wrapping", b"1234\t5", "1234",
                         ["Enter a number :1234", " " * 8 + "5"])],
                       width=20, term="ansi", at_once=at_once)

    def test_a_prompt_that_fills_its_row(self):
        # At 16 columns the number prompt fills its row; at 10 the count's.
        # A line typed and taken out again, then Enter: no blank row, on a
        # terminal said to wrap at once too.
        for width, count, keys, lines in (
                (16, b"1\r", b"5\x7f\r7", ["Enter max:1", "Enter a number :", "7", "Average=7"]),
                (16, b"1\r", b"\r7", ["Enter max:1", "Enter a number :", "7", "Average=7"]),
                (10, b"12\x7f\x7f\r1\r", b"7",
                 ["Enter max:", "1", "Enter a nu", "mber :7", "Average=7"])):
            for term in ("xterm", "ansi"):
                with self.subTest(width=width, keys=keys, term=term):
                    t = self.begin(count, width=width, term=term)
                    t.type(keys + b"\r")
                    self.closing(t, b"7", b"f")
                    self.assertEqual(Grid(width).replay(t.screen).lines(), lines)

    def test_a_terminal_that_cannot_move_up_keeps_the_line_on_its_row(self):
        # At 30 columns the prompt leaves 13 cells: the line scrolls sideways
        # within them, the last column never written.
        text = "12 abcdefghijklmnopqrstuvwxyz"
        for term in ("dumb", None, "no-such-terminal"):
            for name, keys, want, mean in (
                    ("typed", text.encode(), text, "12"),
                    ("edited back at its start", text.encode() + HOME + RIGHT + b"3", "132 " + text[3:],
                     "132"),
                    ("edited in the middle", text.encode() + LEFT * 12 + b"Z" + b"\x7f" * 2,
                     text[:15] + "Z" + text[17:], "12"),
                    ("shortened until it fits", text.encode() + b"\x7f" * 20, text[:9], "12")):
                with self.subTest(term=term, name=name):
                    t, lines = self.answer(keys, width=30, term=term)
                    self.assertEqual(len(lines), 3, lines)
                    row = lines[1]
                    self.assertTrue(row.startswith("Enter a number :"), row)
                    part = row[len("Enter a number :"):]
                    self.assertLessEqual(len(row), 29)
                    # At Enter the window shows the line's end, the whole
                    # line when it fits.
                    self.assertTrue(part and want.endswith(part), (part, want))
                    if len(want) <= 13:
                        self.assertEqual(part, want)
                    self.assertEqual(lines[2], "Average=" + mean)

    def test_a_terminal_that_cannot_move_up_shows_only_the_prompt_and_the_line(self):
        # Backspace at the window's left edge brings hidden text back before
        # the window would show nothing; a move of the window leaves no
        # cell of the old picture.
        for term in ("dumb", None, "no-such-terminal"):
            with self.subTest(term=term, width=20):
                t = self.begin(b"1\r", width=20, term=term)
                text = "12345678"
                t.type(text.encode())
                while len(text) > 1:
                    t.type(b"\x7f")
                    text = text[:-1]
                    t.settle(0.1)
                    row = Grid(20).replay(t.screen).lines()[1]
                    part = row[len("Enter a number :"):]
                    self.assertTrue(part and text.endswith(part), (row, text))
                t.type(b"\r")
                self.closing(t, b"1", b"b")
            with self.subTest(term=term, width=24):
                t = self.begin(b"1\r", width=24, term=term)
                t.type(b"1234567890abcdef" + HOME + b"\x0b56\t")
                t.settle(0.1)
                self.assertEqual(Grid(24).replay(t.screen).lines()[1], "Enter a number :")
                t.type(b"\r")
                self.closing(t, b"56", b"b")

    def test_editing_a_line_that_wraps_at_80_columns(self):
        line = b"12 " + b"y" * 67
        self.check([
            ("plain typing", line, "12", ["Enter a number :12 " + "y" * 61, "y" * 6]),
            ("left and insert", line + LEFT * 10 + b"Q", "12",
             ["Enter a number :12 " + "y" * 57 + "Qyyy", "y" * 7]),
            ("home, insert, delete", line + HOME + b"3" + RIGHT + DELETE, "31",
             ["Enter a number :31 " + "y" * 61, "y" * 6]),
            ("backspaces into the first row", line + b"\x7f" * 10, "12",
             ["Enter a number :12 " + "y" * 57]),
        ])

    def test_a_resize_draws_the_line_again_for_the_new_width(self):
        t = self.begin(b"1\r", width=40)
        t.type(b"12 abcdefghijkl")
        t.expect(b"jkl")
        # The terminal lays the row out again: "...:12 a" / "bcdefghijkl".
        at = self.resize(t, 20)
        t.expect(b"Enter a number :12 abcdefghijkl")
        t.type(b"Z\r")
        self.closing(t, b"12", b"z")
        # What the program wrote after the resize, replayed on the new rows.
        self.assertEqual(self.relaid(t, at, 20, b"Enter a number :12 abcdefghijkl"),
                         ["Enter a number :12 a", "bcdefghijklZ", "Average=12"])

    def test_a_resize_goes_no_higher_than_the_screen(self):
        # The screen's rows are counted from the clear. The count's line
        # starts at the screen's home: after a narrowing only the cursor's
        # row is written again (a terminal that lays the rows out anew keeps
        # the cursor's row and moves those above into its history); the
        # number's line, on the second row, takes four rows at 10 columns,
        # of which one row up is in reach (the bytes: tests/terminal/
        # resize_test.cc). The screen then shows the dialogue as the
        # terminal laid it out again.
        for count, before, typed, narrow, want in (
                (None, b"Enter max:", b"12 abcdefghijklmnopqrstuvwxyz", 20,
                 ["Enter max:12 abcdefg", "hijklmnopqrstuvwxyz"]),
                (b"1\r", b"Enter max:1\r\nEnter a number :", b"12 abcdefghijklmnopqrs", 10,
                 ["Enter max:", "1", "Enter a nu", "mber :12 a", "bcdefghijk", "lmnopqrs"])):
            with self.subTest(count=count):
                t = self.begin(count, width=40)
                t.type(typed)
                t.expect(typed[-3:])
                at = self.resize(t, narrow)
                t.settle(0.3)
                drawn = t.screen[at:]
                self.assertEqual(self.relaid(t, at, narrow, before + typed), want)
                self.assertNotIn(b"\r\x1b[J", drawn)
                self.assertNotIn(b"\r\x1b[K", drawn)

    def test_a_resize_after_the_line_scrolled_the_screen_and_home(self):
        # Three rows: the line's third row scrolls the screen, and Home puts
        # the cursor on the top row, the line's first; at 10 columns that
        # is the line's second row, drawn from there (the bytes:
        # tests/terminal/resize_test.cc). The line is then handed over whole.
        t = self.start(width=20)
        t.resize(20, 3)
        self.opening(t, b"1\r")
        t.type(b"12 " + b"a" * 30 + HOME)
        self.redraw(t, 10, 3, quiet=0.2)
        t.type(b"\r")
        self.closing(t, b"12", b"g")

    def test_a_resize_on_a_terminal_that_cannot_move_up(self):
        # The row narrows from 30 columns to 20: the line is drawn again on
        # its row for the new width, its window never reaching column 20.
        t = self.begin(b"1\r", width=30, term="dumb")
        t.type(b"12 abcdefghijklmnopq")
        t.expect(b"q")
        # Drawn from the row's start (the bytes: tests/terminal/resize_test.cc).
        after = self.redraw(t, 20)
        g = Grid(20).replay(after)
        self.assertEqual(len(g.lines()), 1, g.lines())
        self.assertLessEqual(len(g.lines()[0]), 19)
        t.type(b"\r")
        self.closing(t, b"12", b"d")

    def test_a_resize_counts_the_rows_the_prompt_wrapped_over(self):
        # At 12 columns the number prompt takes two rows, so the line starts
        # on the screen's third; at 6 columns the cursor stands five rows
        # below the line's start, of which three are on the screen.
        t = self.begin(b"1\r", width=12)
        t.type(b"12 abcdefghijklmnopq")
        t.expect(b"opq")
        # Three rows up (the bytes: tests/terminal/resize_test.cc), and the
        # screen then shows the dialogue as the terminal laid it out again.
        before = b"Enter max:1\r\nEnter a number :12 abcdefghijklmnopq"
        at = self.resize(t, 6)
        t.settle(0.3)
        self.assertEqual(self.relaid(t, at, 6, before), Grid(6).replay(before).lines())
        t.type(b"\r")
        self.closing(t, b"12", b"c")

    def test_a_resize_that_keeps_the_width_draws_nothing(self):
        t = self.begin(b"1\r", width=20)
        t.type(b"12 abcdefghijkl")
        t.expect(b"jkl")
        self.assertEqual(self.redraw(t, 20, 30), b"")
        t.type(b"\r")
        self.closing(t, b"12", b"h")

    @needs_tool("tic")
    def test_the_terminal_descriptions_width_when_the_window_gives_none(self):
        # A fresh pseudo-terminal reports no size: the description's cols
        # (30 here, from an entry of the test's own) is the width.
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "narrow.src")
            with open(src, "w") as f:
                f.write("xterm-narrow|xterm 30 columns wide,\n\tcols#30, use=xterm,\n")
            subprocess.run(["tic", "-x", "-o", d, src], check=True, capture_output=True)
            t = self.begin(b"1\r", term="xterm-narrow", env={"TERMINFO": d})
            t.type(b"12 " + b"a" * 20 + LEFT * 15 + b"Z\r")
            self.closing(t, b"12", b"t")
        self.assertEqual(Grid(30).replay(t.screen).lines(),
                         ["Enter max:1", "Enter a number :12 " + "a" * 5 + "Z" + "a" * 5,
                          "a" * 10, "Average=12"])

    def test_a_prompt_that_leaves_no_room_on_a_terminal_that_cannot_move_up(self):
        # At 17 columns the prompt leaves one column, the last: the line
        # takes the next row.
        t, lines = self.answer(b"12 abc" + LEFT + b"x", width=17, term="dumb")
        self.assertEqual(lines, ["Enter max:1", "Enter a number :", "12 abxc", "Average=12"])

    def test_a_prompt_wrapped_on_a_terminal_that_cannot_move_up(self):
        # At 14 columns the number prompt wraps, leaving its last two
        # characters on a row of their own: the line goes on after them.
        t, lines = self.answer(b"12 abcdefghijklmno", width=14, term="dumb")
        self.assertEqual(lines[2][:2], " :")
        self.assertTrue(len(lines[2]) > 2 and len(lines[2]) <= 13, lines)
        self.assertTrue("12 abcdefghijklmno".endswith(lines[2][2:]), lines)
        self.assertEqual(lines[3], "Average=12")

    def test_recall_of_a_wrapped_line_and_back(self):
        long = "0" * 20 + "7"  # octal 7, over two rows
        for name, keys, mean, last in (("up", UP, "7", [long[:4], long[4:]]),
                                       ("up and down", UP + DOWN, "6", ["5"])):
            with self.subTest(name):
                t = self.begin(b"2\r", width=20)
                t.type(long.encode() + b"\r")
                t.expect(b"Enter a number :")
                t.type(b"5" + keys + b"\r")
                self.closing(t, mean.encode(), b"d")
                self.assertEqual(Grid(20).replay(t.screen).lines(),
                                 ["Enter max:2", "Enter a number :" + long[:4], long[4:],
                                  "Enter a number :" + last[0], *last[1:], "Average=" + mean])


if __name__ == "__main__":
    unittest.main()
