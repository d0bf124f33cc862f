# SPDX-License-Identifier: MIT
"""The DOS program under headless DOSBox: the redirected runs byte for byte
against the Linux program (handle 1 and the status; handle 2, which DOSBox's
shell cannot redirect, against the screen), and the console runs through the
key feeder and the screen dump.

AVERAGE_DOS_BUILD is the DOS build (AVERAGE.COM and the helpers), and
AVERAGE_BIN the Linux program. Without dosbox the cases are skipped with the
reason; under CI they fail."""

import os
import shutil
import subprocess
import threading
import unittest

from dosbox import COLUMNS, CTRL_BREAK, CTRL_C, ESCAPE, F1, ROWS, Session, pause, typed

BUILD = os.environ.get("AVERAGE_DOS_BUILD", "build-dos")
LINUX = os.environ.get("AVERAGE_BIN", "build/dialogue/average")
UNDER_CI = os.environ.get("CI", "").lower() in ("true", "1")

# The attribute PAINT leaves under the cursor, and what the clear must use:
# the same colours with bit 7 (blink) cleared.
PAINTED, CLEARED = 0x9E, 0x1E


def linux(stdin):
    """The Linux program's handle 1, handle 2 and status for input `stdin`."""
    p = subprocess.run([LINUX], input=stdin, capture_output=True, timeout=60,
                       start_new_session=True, env={"PATH": os.environ.get("PATH", ""),
                                                    "TERM": "dumb"})
    return p.stdout, p.stderr, p.returncode


def mean_text(stdin):
    """The text of the mean the Linux program writes for input `stdin`."""
    out = linux(stdin)[0]
    return out[out.rindex(b"Average=") + len(b"Average="):].decode()


# Handle 0 on a file: the runs of the redirected suite, the counts at the
# table's edges (1, 300, 301, 32767), the fault course, and keys taken
# from the file beneath the streams' 512-byte blocks.
REDIRECTED = [
    b"3\n10\n20\n30\n",
    b"3\r\n1\r\n1\r\n2",
    b"2 30000 30000",
    b"2 32767 1",
    b"1 -32768\n",
    b"3 0x1F 012 +7",
    b"-5\n",
    b"-32768",
    b"2 5 7\n",
    b"3 12abc 4",
    b"2 0x\n5",
    b"3 4294967297 1 1",
    b"2 123456789012345 7\n",
    b"33 -1",
    b"9000 1",
    b"1 5\nq",
    b"3 1 2 3\x1axyz",
    b"300" + b" 1" * 299 + b" 2\nk",
    b"301" + b"\r\n7" * 301 + b"\r\nZ",
    b"32767" + b" 1" * 32767 + b"\n",
    b"0\n",
    b"",
    b"abc",
    b"0x\n",
    b"\x1a3 1 2 3",
]

# Handle 0 on a file, handle 1 on the console: cout is then flushed after
# every insertion, and the screen shows handles 1 and 2 as they came.
INPUT_ONLY = [b"3\n10\n20\n30\n", b"2 5 7\n", b"0\n"]

_results = {}
_lock = threading.Lock()


def _sessions():
    """Runs the two sessions side by side, once for the whole module."""
    with _lock:
        if _results:
            return _results
        redirected, console = Session(BUILD), Session(BUILD)
        _results["redirected"] = ([redirected.add(stdin=s, redirect_out=True) for s in REDIRECTED],
                                  redirected)
        _results["input only"] = [redirected.add(stdin=s) for s in INPUT_ONLY]
        _results["console"] = ({name: console.add(**case) for name, case in CONSOLE}, console)
        threads = {}
        for kind in ("redirected", "console"):
            ids, session = _results[kind]
            t = threading.Thread(target=lambda k=kind, s=session: _results.__setitem__(k + " runs", s.run()))
            t.start()
            threads[kind] = t
        for t in threads.values():
            t.join()
        return _results


# Console runs: handle 0 the keyboard, fed by FEED.COM. Each entry is the
# keys and how the run is set up; the tests below say what it must show.
CONSOLE = [
    ("edited", dict(keys=typed("3\r10\r2\b0\r30\r") + pause() + typed("a"))),
    ("zero", dict(keys=typed("0\r"))),
    ("function key", dict(keys=typed("1\r5\r") + pause() + F1)),
    ("after function key", dict(keys=typed("1\r7\r") + pause() + typed("c"))),
    ("count 300", dict(keys=typed("300\r" + "1\r" * 299 + "2\r") + pause() + ESCAPE)),
    ("one line", dict(keys=typed("2 5 7\r") + pause() + typed("x"))),
    ("enter alone", dict(keys=typed("\r\r2\r4\r6\r") + pause() + typed("q"))),
    ("ctrl-z", dict(keys=typed("2\r5\r\x1a\r") + pause() + typed("b"))),
    ("output on a file", dict(keys=typed("3\r10\r20\r30\r") + pause() + typed("a"),
                              redirect_out=True)),
    ("ctrl-c in the line", dict(keys=typed("1\r") + pause() + CTRL_C + typed("5\r") + pause()
                                + typed("a"))),
    ("ctrl-c typed ahead", dict(keys=typed("1\r5\r") + CTRL_C)),
    ("ctrl-c in the key wait", dict(keys=typed("1\r5\r") + pause() + CTRL_C)),
    ("ctrl-break in the line", dict(keys=typed("1\r") + pause() + CTRL_BREAK + pause()
                                    + typed("5\r") + pause() + typed("a"))),
    ("ctrl-break in the key wait", dict(keys=typed("1\r5\r") + pause() + CTRL_BREAK)),
    ("after ctrl-break", dict(keys=typed("1\r7\r") + pause() + typed("c"))),
    # All free memory but 40 kB: DOS loads the program, but its block
    # cannot grow to 64 kB; 100 kB: it can, but the table's segment is not
    # to be had.
    ("memory for the segment", dict(leave_kb=40, before=["CLS"])),
    ("memory for the table", dict(leave_kb=100, before=["CLS"])),
    # A VGA's 80-column text mode with 50 rows: the clear covers them all.
    ("fifty rows", dict(keys=typed("1\r5\r") + pause() + typed("z"), before=["ROWS 50"],
                        after=["ROWS"])),
]


class DosCase(unittest.TestCase):
    def setUp(self):
        if shutil.which("dosbox") is None:
            why = "dosbox is not installed (tools/deps dos)"
            if UNDER_CI:
                self.fail(f"{why}, and CI needs this test to run")
            self.skipTest(why)
        if not os.path.exists(os.path.join(BUILD, "AVERAGE.COM")):
            self.fail(f"no {BUILD}/AVERAGE.COM: build it with make dos")


class Redirected(DosCase):
    def test_handle_1_and_status_as_on_linux(self):
        results = _sessions()
        runs = results["redirected runs"]
        for i, stdin in zip(results["redirected"][0], REDIRECTED):
            with self.subTest(stdin=stdin[:40], size=len(stdin)):
                run = runs[i]
                self.assertIsNotNone(run, "the run left no status")
                out, err, status = linux(stdin)
                self.assertEqual(run.out, out)
                self.assertEqual(run.status, status)
                self.assertEqual(run.end, 0)
                # The screen was cleared and holds handle 2 alone.
                self.assertEqual(run.screen.lines(), err.decode().splitlines())


    def test_output_on_the_console_shows_what_linux_writes(self):
        results = _sessions()
        for i, stdin in zip(results["input only"], INPUT_ONLY):
            with self.subTest(stdin=stdin):
                run = results["redirected runs"][i]
                self.assertIsNotNone(run, "the run left no status")
                out, err, status = linux(stdin)
                shown = [row[c:c + COLUMNS]
                         for row in (out + err).decode().split("\r\n")
                         for c in range(0, max(len(row), 1), COLUMNS)]
                while shown and shown[-1] == "":
                    shown.pop()
                self.assertEqual(run.screen.lines(), shown)
                self.assertEqual(run.status, status)


class Console(DosCase):
    def run_of(self, name):
        results = _sessions()
        run = results["console runs"][results["console"][0][name]]
        self.assertIsNotNone(run, f"the case '{name}' left no status")
        return run

    def assert_dialogue(self, name, rows, status, cursor=None, scrolled=False, height=ROWS):
        """The screen from its top-left corner, the cursor (by default after
        its last text), every cell in the cleared attribute, and the status.
        A screen that has scrolled has new rows in the BIOS's colours."""
        run = self.run_of(name)
        self.assertEqual((run.screen.mode, run.screen.columns, run.screen.rows), (3, 80, height))
        self.assertEqual(run.screen.lines(), rows)
        self.assertEqual((run.screen.row, run.screen.column),
                         cursor or (len(rows) - 1, len(rows[-1])))
        if not scrolled:
            self.assertEqual(set(run.screen.attributes), {CLEARED})
        self.assertEqual((run.status, run.end), (status, 0))
        return run

    def test_dialogue_typed_and_edited_by_dos(self):
        self.assert_dialogue("edited", ["Enter max:3", "Enter a number :10", "Enter a number :0",
                                        "Enter a number :30",
                                        "Average=" + mean_text(b"3 10 0 30")], ord("a"))

    def test_count_of_zero_shows_the_fault_lines(self):
        self.assert_dialogue("zero", ["Enter max:0", "Floating point error: Domain.",
                                      "Abnormal program termination"], 3, cursor=(3, 0))

    def test_function_key_gives_0_and_leaves_nothing(self):
        self.assert_dialogue("function key", ["Enter max:1", "Enter a number :5", "Average=5"], 0)
        # Its scan code, left unread, would be the next program's first key.
        self.assert_dialogue("after function key",
                             ["Enter max:1", "Enter a number :7", "Average=7"], ord("c"))

    def test_count_of_300_typed(self):
        numbers = b" ".join([b"300"] + [b"1"] * 299 + [b"2"])
        rows = ["Enter a number :1"] * (ROWS - 2) + ["Enter a number :2",
                                                      "Average=" + mean_text(numbers)]
        self.assert_dialogue("count 300", rows, 27, scrolled=True)

    def test_the_clear_covers_all_fifty_rows(self):
        run = self.assert_dialogue("fifty rows", ["Enter max:1", "Enter a number :5", "Average=5"],
                                   ord("z"), height=50)
        self.assertEqual(len(run.screen.attributes), 80 * 50)

    def test_several_numbers_on_one_line(self):
        self.assert_dialogue("one line", ["Enter max:2 5 7",
                                          "Enter a number :Enter a number :Average=6"], ord("x"))

    def test_enter_alone_waits_on_the_next_line(self):
        self.assert_dialogue("enter alone", ["Enter max:", "", "2", "Enter a number :4",
                                             "Enter a number :6", "Average=5"], ord("q"))

    def test_ctrl_z_at_a_number_prompt_ends_the_input(self):
        self.assert_dialogue("ctrl-z", ["Enter max:2", "Enter a number :5", "Enter a number :\x1a",
                                        "Average=" + mean_text(b"2 5\x1a")], ord("b"))

    def test_output_on_a_file_holds_the_dialogue_alone(self):
        run = self.assert_dialogue("output on a file", ["3", "10", "20", "30"], ord("a"),
                                   cursor=(4, 0))
        self.assertEqual(run.out, linux(b"3\r\n10\r\n20\r\n30\r\n")[0])

    # DOSBox's line input takes Ctrl-C as a character of the line (echoed
    # as its glyph), where a DOS with break handling would end the run.
    def test_ctrl_c_in_the_line_is_a_character_under_dosbox(self):
        self.assert_dialogue("ctrl-c in the line",
                             ["Enter max:1", "Enter a number :\x035",
                              "Average=" + mean_text(b"1 \x035")], ord("a"))

    def test_ctrl_c_is_key_3_in_the_key_wait(self):
        for name in ("ctrl-c typed ahead", "ctrl-c in the key wait"):
            with self.subTest(name):
                self.assert_dialogue(name, ["Enter max:1", "Enter a number :5", "Average=5"], 3)

    # Nor does Ctrl-Break end the run under DOSBox: the word 0 the BIOS
    # leaves for it is a character 0 in the line, and a key without a
    # character in the key wait, with nothing left for the next program.
    def test_ctrl_break_under_dosbox(self):
        self.assert_dialogue("ctrl-break in the line",
                             ["Enter max:1", "Enter a number :\x005",
                              "Average=" + mean_text(b"1 \x005")], ord("a"))
        self.assert_dialogue("ctrl-break in the key wait",
                             ["Enter max:1", "Enter a number :5", "Average=5"], 0)
        self.assert_dialogue("after ctrl-break",
                             ["Enter max:1", "Enter a number :7", "Average=7"], ord("c"))

    def test_too_little_memory_ends_at_start(self):
        for name in ("memory for the segment", "memory for the table"):
            with self.subTest(name):
                run = self.run_of(name)
                self.assertEqual(run.screen.lines(), ["Abnormal program termination"])
                self.assertEqual((run.status, run.end), (3, 0))


if __name__ == "__main__":
    unittest.main()
