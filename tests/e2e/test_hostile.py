# SPDX-License-Identifier: MIT
"""Refused and odd handles, hostile input, interrupted and dribbled I/O,
and counts at the edges, each against the built program."""

import os
import subprocess
import tempfile
import unittest

from harness import COMMAND, FAULT, base_env, dialogue, next_read_of_input, redirected
from tools import Case, needs_tool
from reference import int16, mean_text, typed_value

LOST_FULL = b"average: output lost: No space left on device\r\n"
# The system's own text for a write on no handle at all (wine's, for
# Windows: a real Windows says "The handle is invalid").
LOST_CLOSED = b"average: output lost: " + {
    "Windows": b"Invalid handle"}.get(os.environ.get("AVERAGE_SYSTEM"), b"Bad file descriptor") + b"\r\n"


def run_fds(stdin_bytes=b"", stdin=None, stdout=None, stderr=None):
    """Runs the program with the given descriptors (None: a pipe; "closed":
    no descriptor at all). Returns stdout, stderr, status."""
    def pick(given):
        return subprocess.PIPE if given is None else (subprocess.DEVNULL if given == "closed" else given)

    closing = [fd for fd, g in ((0, stdin), (1, stdout), (2, stderr)) if g == "closed"]

    def close_them():
        for fd in closing:
            os.close(fd)

    p = subprocess.Popen(COMMAND, stdin=pick(stdin), stdout=pick(stdout), stderr=pick(stderr),
                         env=base_env(), start_new_session=True, preexec_fn=close_them)
    out, err = p.communicate(None if stdin is not None else stdin_bytes, timeout=60)
    return out, err, p.returncode


class RefusedOutput(Case):
    def test_output_on_dev_full_is_reported_lost_and_the_status_kept(self):
        with open("/dev/full", "wb") as full:
            _, err, status = run_fds(b"2 1 2\n", stdout=full)
        self.assertEqual((err, status), (LOST_FULL, 26))

    def test_closed_output_is_reported_lost(self):
        _, err, status = run_fds(b"2 1 2\n", stdout="closed")
        self.assertEqual((err, status), (LOST_CLOSED, 26))

    def test_a_reader_that_has_gone_is_no_loss_and_no_crash(self):
        r, w = os.pipe()
        os.close(r)
        _, err, status = run_fds(b"3 1 2 3", stdout=w)
        os.close(w)
        self.assertEqual((err, status), (b"", 26))

    def test_closed_error_handle(self):
        out, _, status = run_fds(b"0", stderr="closed")
        self.assertEqual((out, status), (b"Enter max:", 3))
        out, _, status = run_fds(b"1 9", stderr="closed")
        self.assertEqual((out, status), (dialogue(1, b"9"), 26))

    def test_output_all_taken_writes_nothing_on_the_error_handle(self):
        _, err, _ = run_fds(b"1 1")
        self.assertEqual(err, b"")


class OddInput(Case):
    def test_closed_or_empty_input_leaves_the_count_at_zero(self):
        for stdin in ("closed", subprocess.DEVNULL):
            with self.subTest(stdin=stdin):
                out, err, status = run_fds(stdin=stdin)
                self.assertEqual((out, err, status), (b"Enter max:", FAULT, 3))

    def test_hostile_bytes(self):
        mib = 1 << 20
        digits = "9" * mib
        cases = [
            ("1 MiB of blanks on one line", b"2 " + b" " * mib + b"4 6", 2, b"5"),
            ("1 MiB of digits", b"1 " + digits.encode(), 1, str(typed_value(digits)).encode()),
            ("NUL bytes", b"2 5\0 7", 2, b"2.5"),
            ("0xFF bytes", b"1 7\xff\xff", 1, b"7"),
            ("thousands of CRs", b"\r" * 5000 + b"2\r\r\n4\r\n6", 2, b"5"),
            ("0x1A in mid-block", b"3 1 2\x1a 3", 3, b"1"),
            ("CR LF split by a block", b" " * 509 + b"2\r\n4\r\n6", 2, b"5"),
        ]
        for name, text, count, mean in cases:
            with self.subTest(name):
                out, err, status = redirected(text)
                self.assertEqual(out, dialogue(count, mean))
                self.assertEqual((err, status), (b"", 26))

    def test_nothing_but_garbage_takes_the_fault_course(self):
        for text in (b"\0\0\0", b"\xff" * 1000, b"\r" * 3000, b"- 5", b"0x"):
            with self.subTest(text=text[:8]):
                out, err, status = redirected(text)
                self.assertEqual((out, err, status), (b"Enter max:", FAULT, 3))


class InterruptedAndDribbled(Case):
    TEXT = b"3\n10\n20\n30\n"

    def strace_run(self, f, *args):
        f.seek(0)
        log = tempfile.NamedTemporaryFile()
        self.addCleanup(log.close)
        cmd = ["strace", "-qq", "-o", log.name, "-e", "trace=read,write", *args, *COMMAND]
        p = subprocess.run(cmd, stdin=f, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           env=base_env(), timeout=60)
        with open(log.name) as g:
            calls = g.read().splitlines()
        return (p.stdout, p.stderr, p.returncode), calls

    @needs_tool("strace")
    def test_interrupted_reads_and_writes_change_nothing(self):
        with tempfile.TemporaryFile() as f:
            f.write(self.TEXT * 200)  # several blocks
            want, _ = self.strace_run(f)
            self.assertEqual(want[0][:10], b"Enter max:")
            # Number the calls the way strace's when= counts them (reads and
            # writes separately), so that only the program's own handle I/O
            # is interrupted, not the loader's.
            def first(calls, prefix, kind):
                mine = [c for c in calls if c.startswith(kind + "(")]
                return next(i for i, c in enumerate(mine, 1) if c.startswith(prefix))
            for kind, handle, offsets in (("read", "read(0,", ((0, 0), (1, 4))),
                                          ("write", "write(1,", ((0, 0), (2, 5)))):
                for lo, hi in offsets:
                    with self.subTest(kind=kind, calls=(lo, hi)):
                        # A runtime beneath the program (node) makes reads
                        # and writes of its own, not always as many before
                        # the program's first: the calls are counted afresh
                        # for each try, and a try whose count landed on a
                        # call of the runtime's says nothing and is made
                        # again.
                        for _ in range(8):
                            _, calls = self.strace_run(f)
                            at = first(calls, handle, kind)
                            inject = f"{kind}:error=EINTR:when={at + lo}..{at + hi}"
                            got, calls = self.strace_run(f, "-e", "inject=" + inject)
                            hit = [c for c in calls if "INJECTED" in c]
                            self.assertTrue(hit, inject)
                            if all(c.startswith(handle) for c in hit):
                                break
                        else:
                            self.fail(f"{inject} never landed on the program's handle alone: {hit}")
                        self.assertEqual(got, want, inject)

    def test_a_number_split_across_reads_reads_as_one(self):
        p = subprocess.Popen(COMMAND, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=base_env(), start_new_session=True)
        done = next_read_of_input(p.pid)
        for piece in (b"3\n1", b"2\n3", b"4", b"\n-", b"5\n"):
            p.stdin.write(piece)
            p.stdin.flush()
            done = next_read_of_input(p.pid, done)
        out, err = p.communicate(timeout=10)
        whole, _, _ = redirected(b"3\n12\n34\n-5\n")
        self.assertEqual(out, whole)
        self.assertEqual(out, dialogue(3, b"13.666667"))


class CountsAtTheEdges(Case):
    def run_count(self, count, numbers):
        text = (str(count) + "\n" + "\n".join(str(n) for n in numbers) + "\n").encode()
        return redirected(text, timeout=120)

    def test_full_counts(self):
        for count in (300, 301, 32767):
            with self.subTest(count=count):
                numbers = [(i * 7919) % 65536 - 32768 for i in range(count)]
                total = int16(sum(numbers))
                out, err, status = self.run_count(count, numbers)
                self.assertEqual(out, dialogue(count, mean_text(total, count)))
                self.assertEqual((err, status), (b"", 26))

    def test_counts_with_only_a_few_numbers(self):
        # The remaining reads fail at once; their entries stay 0.
        for count in (300, 301, 32767):
            with self.subTest(count=count):
                out, err, status = self.run_count(count, [1, 2, 3])
                self.assertEqual(out, dialogue(count, mean_text(6, count)))
                self.assertEqual((err, status), (b"", 26))

    def test_negative_counts_write_negative_zero_as_0(self):
        for count in (-1, -32768):
            with self.subTest(count=count):
                out, err, status = self.run_count(count, [5, 6])
                self.assertEqual((out, err, status), (dialogue(0, b"0"), b"", 26))


if __name__ == "__main__":
    unittest.main()
