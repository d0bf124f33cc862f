# SPDX-License-Identifier: MIT
"""The program with its handles on files and pipes: exact bytes and statuses."""

import os
import random
import select
import subprocess
import tempfile
import time
import unittest

from harness import COMMAND, FAULT, base_env, dialogue, next_read_of_input, redirected
from tools import Case, needs_tool


class Redirected(Case):
    def test_whole_runs_from_a_file(self):
        cases = [
            (b"3\n10\n20\n30\n", 3, b"20"),
            (b"3\r\n1\r\n1\r\n2", 3, b"1.333333"),
            (b"2 30000 30000", 2, b"-2768"),
            (b"2 32767 1", 2, b"-16384"),
            (b"1 -32768\n", 1, b"-32768"),
            (b"3 0x1F 012 +7", 3, b"16"),
            (b"-5\n", 0, b"0"),
            (b"-32768", 0, b"0"),
            (b"2 5 7\n", 2, b"6"),
            (b"3 12abc 4", 3, b"4"),       # 12, then the reads fail: (12+0+0)/3
            (b"2 0x\n5", 2, b"0"),         # 0x then Enter fails: entries stay 0
            (b"3 4294967297 1 1", 3, b"1"),  # cut to 16 bits: 1
            (b"2 123456789012345 7\n", 2, b"-4160"),   # -8327 and 7
            (b"33 -1", 33, b"-0.030303"),  # the mean's text straddles two blocks
            (b"9000 1", 9000, b"0.000111"),
        ]
        for text, count, mean in cases:
            with self.subTest(text=text):
                with tempfile.TemporaryFile() as f:
                    f.write(text)
                    f.seek(0)
                    out, err, status = redirected(stdin=f)
                self.assertEqual(out, dialogue(count, mean))
                self.assertEqual(err, b"")
                self.assertEqual(status, 26, "no key at end of input")

    def test_a_count_of_zero_takes_the_fault_course(self):
        for text in (b"0\n", b"", b"abc", b"0x\n", b"\x1a3 1 2 3"):
            with self.subTest(text=text):
                out, err, status = redirected(text)
                self.assertEqual(out, b"Enter max:")
                self.assertEqual(err, FAULT)
                self.assertEqual(len(err), 61)
                self.assertEqual(status, 3)

    def test_a_count_of_zero_with_output_on_a_file(self):
        with tempfile.TemporaryFile() as f:
            _, err, status = redirected(b"0", stdout=f)
            f.seek(0)
            self.assertEqual(f.read(), b"Enter max:")
        self.assertEqual((err, status), (FAULT, 3))

    def test_each_prompt_reaches_the_file_before_the_next_read(self):
        with tempfile.NamedTemporaryFile() as f:
            p = subprocess.Popen(COMMAND, stdin=subprocess.PIPE, stdout=f,
                                 stderr=subprocess.PIPE, env=base_env(),
                                 start_new_session=True)

            done = next_read_of_input(p.pid)

            def file_after(text):
                nonlocal done
                p.stdin.write(text)
                p.stdin.flush()
                done = next_read_of_input(p.pid, done)
                with open(f.name, "rb") as g:
                    return g.read()

            self.assertEqual(file_after(b"2\n"), b"Enter max:Enter a number :")
            self.assertEqual(file_after(b"4\n"), b"Enter max:" + b"Enter a number :" * 2)
            self.assertEqual(file_after(b"6\n"), b"Enter max:" + b"Enter a number :" * 2,
                             "the result waits in the buffer during the key wait")
            p.communicate(b"k", timeout=10)
            self.assertEqual(p.returncode, ord("k"))
            with open(f.name, "rb") as g:
                self.assertEqual(g.read(), dialogue(2, b"5"))

    def test_the_key_from_a_pipe(self):
        p = subprocess.Popen(COMMAND, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=base_env(),
                             start_new_session=True)
        done = next_read_of_input(p.pid)
        p.stdin.write(b"3\n10\n20\n30\n")
        p.stdin.flush()
        next_read_of_input(p.pid, done)  # the numbers are in; the key comes later
        out, err = p.communicate(b"a", timeout=10)
        self.assertEqual((out, err, p.returncode), (dialogue(3, b"20"), b"", 97))

    def test_input_left_non_blocking_is_waited_out_under_node(self):
        # Another process left the pipe non-blocking: a read that finds
        # nothing yet answers EAGAIN, which is no end of input; the numbers
        # that come later are read.
        r, w = os.pipe()
        os.set_blocking(r, False)
        p = subprocess.Popen(COMMAND, stdin=r, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             env=base_env(), start_new_session=True)
        os.close(r)
        time.sleep(0.3)
        os.write(w, b"2\n4\n6\n")
        os.close(w)
        out, err = p.communicate(timeout=10)
        self.assertEqual((out, err, p.returncode), (dialogue(2, b"5"), b"", 26))

    def test_the_key_written_after_the_last_prompt_from_a_pipe(self):
        # Without watching the program's system calls: the numbers go in one
        # write, which the first read takes whole; the last prompt on the
        # output pipe says the numbers are in, so the key comes with a read
        # of its own.
        p = subprocess.Popen(COMMAND, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=base_env(),
                             start_new_session=True)
        p.stdin.write(b"3\n10\n20\n30\n")
        p.stdin.flush()
        prompts = dialogue(3, b"")[:-len(b"Average=")]
        out = b""
        deadline = time.monotonic() + 20
        while out != prompts:
            self.assertTrue(prompts.startswith(out), out)
            self.assertLess(time.monotonic(), deadline, f"only {out!r} came")
            ready, _, _ = select.select([p.stdout], [], [], 1.0)
            if ready:
                out += os.read(p.stdout.fileno(), 4096)
        rest, err = p.communicate(b"a", timeout=20)
        self.assertEqual((out + rest, err, p.returncode), (dialogue(3, b"20"), b"", 97))

    def test_line_feeds_on_output_are_the_programs_own_only(self):
        # No text of the dialogue holds a line end: handle 1 carries no CR or LF.
        out, _, _ = redirected(b"3\n1\n2\n3\n")
        self.assertNotIn(b"\n", out)
        self.assertNotIn(b"\r", out)

    @needs_tool("strace")
    def test_output_on_a_character_device(self):
        # /dev/null is a character device like the console: every insertion
        # is flushed, so the result is out before the key is read.
        with open("/dev/null", "wb") as null, tempfile.NamedTemporaryFile() as log:
            p = subprocess.run(["strace", "-qq", "-o", log.name, "-e", "trace=read,write", *COMMAND],
                               input=b"1 8", stdout=null, stderr=subprocess.PIPE,
                               env=base_env(), timeout=60)
            with open(log.name) as f:
                calls = f.read().splitlines()
        self.assertEqual((p.stderr, p.returncode), (b"", 26))
        key = max(i for i, c in enumerate(calls) if c.startswith("read(0,"))
        written = [c.split('"')[1] for c in calls[:key] if c.startswith("write(1,")]
        self.assertEqual(written, ["Enter max:", "Enter a number :", "Average=", "8"])


class SystemCalls(Case):
    @needs_tool("strace")
    def test_one_read_per_block_and_one_write_per_flush_with_output(self):
        rng = random.Random(7)
        text = ("300\n" + "\n".join(str(rng.randint(-32768, 32767)) for _ in range(300)) + "\n").encode()
        with tempfile.TemporaryFile() as f, tempfile.NamedTemporaryFile() as log, \
                tempfile.TemporaryFile() as out:
            f.write(text)
            f.seek(0)
            p = subprocess.run(["strace", "-qq", "-o", log.name, "-e", "trace=read,write", *COMMAND],
                               stdin=f, stdout=out, stderr=subprocess.PIPE, env=base_env(),
                               timeout=60)
            self.assertEqual(p.returncode, 26)
            calls = open(log.name).read().splitlines()
        reads = [c for c in calls if c.startswith("read(0,")]
        writes = [c for c in calls if c.startswith("write(1,")]
        blocks = -(-len(text) // 512)
        # every block once, then the key's read meets the end of input
        self.assertEqual(len(reads), blocks + 1, reads)
        self.assertTrue(all(", 512)" in c for c in reads[:blocks]))
        self.assertTrue(reads[-1].endswith("= 0"))
        # "Enter max:" and each prompt before the read after it, the result at the end
        self.assertEqual(len(writes), 302)
        self.assertTrue(all(not c.endswith("= 0") for c in writes))
        self.assertFalse([c for c in calls if c.startswith("write(2,")])


if __name__ == "__main__":
    unittest.main()
