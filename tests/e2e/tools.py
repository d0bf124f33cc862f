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
