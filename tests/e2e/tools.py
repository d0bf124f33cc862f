# SPDX-License-Identifier: MIT
"""Outside tools that some tests drive (strace, tic)."""

import functools
import os
import shutil
import unittest


def needs_tool(name):
    """Decorates a test that needs the program `name`. Without it the test is
    skipped on a developer's machine; under CI, which installs it, a missing
    tool fails the test instead of letting it pass unseen."""
    if shutil.which(name):
        return lambda test: test
    if os.environ.get("CI", "").lower() in ("true", "1"):
        def failing(test):
            @functools.wraps(test)
            def run(self, *args, **kwargs):
                self.fail(f"{name} is not installed, and CI needs this test to run")
            return run
        return failing
    return unittest.skip(f"{name} is not installed")


# The cases that cannot run on a target system, by the start of their test
# id (module.Class.method), with the reason: the one place that says so.
# run_case.py reports them skipped; CTest counts them among the skipped.
CANNOT_RUN = {
    "Linux": [
        ("test_console.", "the Windows console; it runs on a Windows build under wine"),
    ],
    "Windows": [
        ("test_jobs.", "job control and POSIX signals: the Windows console has neither"),
        ("test_terminal.", "the Linux terminal's settings, terminfo screen and signals; "
                           "the Windows console has its own cases (test_console)"),
        ("test_editing.", "the Linux line editor; on Windows the console edits typed lines itself"),
        ("test_redirected.Redirected.test_each_prompt_reaches_the_file_before_the_next_read",
         "watches the program wait for input through /proc, which under wine sees wine's own calls"),
        ("test_redirected.Redirected.test_the_key_from_a_pipe",
         "watches the program wait for input through /proc, which under wine sees wine's own calls"),
        ("test_redirected.Redirected.test_output_on_a_character_device", "needs strace"),
        ("test_redirected.SystemCalls.", "needs strace"),
        ("test_hostile.InterruptedAndDribbled.", "needs strace and /proc"),
        ("test_hostile.RefusedOutput.test_output_on_dev_full", "needs /dev/full"),
    ],
}


def cannot_run(case, system=None):
    """Why test `case` cannot run on the target system (AVERAGE_SYSTEM, the
    build's CMAKE_SYSTEM_NAME; Linux when unset), or None when it can."""
    system = system or os.environ.get("AVERAGE_SYSTEM") or "Linux"
    for start, why in CANNOT_RUN.get(system, ()):
        if case.startswith(start):
            return why
    return None
