# SPDX-License-Identifier: MIT
"""What some tests need of the machine: outside tools (strace, tic), a
Python module or two, and pseudo-terminals. Where one is missing, or cannot
work (a build chroot with no /dev/pts, a container that refuses ptrace),
the test is skipped with the reason; under CI, which provides all of it,
the test fails instead of letting it pass unseen. And what a target system
cannot run at all, which is skipped everywhere."""

import functools
import inspect
import os
import shutil
import subprocess
import unittest

UNDER_CI = os.environ.get("CI", "").lower() in ("true", "1")


def missing(why):
    """Ends the running test, which cannot run here for the reason `why`:
    skipped, or failed under CI."""
    if UNDER_CI:
        raise AssertionError(f"{why}, and CI needs this test to run")
    raise unittest.SkipTest(why)


def unavailable(why):
    """The decorator for a test that cannot run here, for the reason `why`."""
    if UNDER_CI:
        def failing(test):
            @functools.wraps(test)
            def run(self, *args, **kwargs):
                self.fail(f"{why}, and CI needs this test to run")
            return run
        return failing
    return unittest.skip(why)


def _strace_fault():
    """Why strace cannot trace a child here (ptrace refused), or None."""
    p = subprocess.run(["strace", "-qq", "-o", os.devnull, "true"],
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    if p.returncode == 0:
        return None
    said = p.stderr.decode(errors="replace").strip().splitlines()
    # Its first complaint about ptrace says what was refused.
    line = next((s for s in said if "ptrace" in s.lower()), said[0] if said else f"status {p.returncode}")
    return f"strace cannot trace here ({line.removeprefix('strace: ')})"


# Tools that can be installed and still not work here: what stops them.
_FAULTS = {"strace": _strace_fault}
_known = {}


def needs_tool(name):
    """Decorates a test that needs the program `name`, working."""
    if not shutil.which(name):
        return unavailable(f"{name} is not installed")
    if name in _FAULTS:
        if name not in _known:
            _known[name] = _FAULTS[name]()
        if _known[name]:
            return unavailable(_known[name])
    return lambda test: test


def open_pty():
    """A fresh pseudo-terminal as (master, slave) descriptors; in a test,
    where none can be opened, the test is skipped (or fails under CI)."""
    try:
        return os.openpty()
    except OSError as e:
        missing(f"no pseudo-terminal can be opened here ({e.strerror})")


def needs_tracing():
    """Decorates a test that traces the program's system calls with strace:
    skipped (failed under CI) when strace is missing or may not trace here
    (ptrace refused, as in some containers)."""
    return needs_tool("strace")


# The cases that cannot run on a target system, by the start of their test
# id (module.Class.method), with the reason: the one place that says so.
# Each case skips itself by it (Case), so that a run by hand skips what
# CTest's does; CTest's list of cases (list_cases.py --on) reports them
# skipped without loading them, and counts them among the skipped.
NODE_ONLY = "node's host waits out EAGAIN; natively a read refused with it ends the input, as any failed read"
CANNOT_RUN = {
    "Linux": [
        ("test_console.", "the Windows console; it runs on a Windows build under wine"),
        ("test_redirected.Redirected.test_input_left_non_blocking_is_waited_out_under_node", NODE_ONLY),
    ],
    "Windows": [
        ("test_jobs.", "job control and POSIX signals: the Windows console has neither"),
        ("test_terminal.", "the Linux terminal's settings, terminfo screen and signals; "
                           "the Windows console has its own cases (test_console)"),
        ("test_editing.", "the Linux line editor; on Windows the console edits typed lines itself"),
        ("test_bursts.", "the Linux line editor's reads and redraws; on Windows the console "
                         "edits typed lines itself"),
        ("test_redirected.Redirected.test_each_prompt_reaches_the_file_before_the_next_read",
         "watches the program wait for input through /proc, which under wine sees wine's own calls"),
        ("test_redirected.Redirected.test_the_key_from_a_pipe",
         "watches the program wait for input through /proc, which under wine sees wine's own calls"),
        ("test_redirected.Redirected.test_output_on_a_character_device", "needs strace"),
        ("test_redirected.SystemCalls.", "needs strace"),
        ("test_hostile.InterruptedAndDribbled.", "needs strace and /proc"),
        ("test_hostile.RefusedOutput.test_output_on_dev_full", "needs /dev/full"),
        ("test_redirected.Redirected.test_input_left_non_blocking_is_waited_out_under_node", NODE_ONLY),
    ],
    # The wasm build run by node: its handles are node's files and pipes.
    "Emscripten": [
        ("test_console.", "the Windows console; it runs on a Windows build under wine"),
        *((f"{m}.", "a Linux terminal's cases; the page's terminal has its own (tests/web), "
                    "and under node the handles are files, pipes and devices")
          for m in ("test_terminal", "test_editing", "test_bursts", "test_jobs")),
        ("test_hostile.RefusedOutput.test_closed_output_is_reported_lost",
         "node puts the null device on a closed standard descriptor before the program starts"),
    ],
}


def target_system():
    """The system the program under test was built for: AVERAGE_SYSTEM (the
    build's CMAKE_SYSTEM_NAME), Linux when unset."""
    return os.environ.get("AVERAGE_SYSTEM") or "Linux"


def cannot_run(case, system=None):
    """Why test `case` cannot run on `system` (by default the target
    system), or None when it can."""
    for start, why in CANNOT_RUN.get(system or target_system(), ()):
        if case.startswith(start):
            return why
    return None


class Case(unittest.TestCase):
    """The base of every end-to-end test: one that cannot run on the target
    system is skipped with the reason, however it is run (through CTest,
    `python3 -m unittest`, or its file run as a script)."""

    def setUp(self):
        why = cannot_run(self.case_id())
        if why:
            self.skipTest(f"cannot run on {target_system()}: {why}")
        super().setUp()

    def case_id(self):
        """The test's id as the table names it (module.Class.method): its
        module by file name, which stays the same when the file is run as
        __main__."""
        module = os.path.splitext(os.path.basename(inspect.getfile(type(self))))[0]
        return f"{module}.{type(self).__qualname__}.{self._testMethodName}"
