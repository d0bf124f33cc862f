# SPDX-License-Identifier: MIT
"""Outside tools that some tests drive (strace, tic)."""

import functools
import os
import shutil
import subprocess
import unittest


def _skip_or_fail(reason):
    if os.environ.get("CI", "").lower() in ("true", "1"):
        def failing(test):
            @functools.wraps(test)
            def run(self, *args, **kwargs):
                self.fail(f"{reason}, and CI needs this test to run")
            return run
        return failing
    return unittest.skip(reason)


def needs_tracing():
    """Decorates a test that traces the program's system calls with strace:
    skipped (failed under CI) when strace is missing or may not trace here
    (ptrace refused, as in some containers)."""
    if not shutil.which("strace"):
        return _skip_or_fail("strace is not installed")
    try:
        subprocess.run(["strace", "-qq", "-o", os.devnull, "true"], check=True, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except (subprocess.SubprocessError, OSError):
        return _skip_or_fail("strace cannot trace here (ptrace refused)")
    return lambda test: test


def needs_tool(name):
    """Decorates a test that needs the program `name`. Without it the test is
    skipped on a developer's machine; under CI, which installs it, a missing
    tool fails the test instead of letting it pass unseen."""
    if shutil.which(name):
        return lambda test: test
    return _skip_or_fail(f"{name} is not installed")
