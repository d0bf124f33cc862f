# SPDX-License-Identifier: MIT
"""Prints the id of every end-to-end test method, one a line, as unittest
takes them (module.Class.method): CMake makes one CTest test of each. A
module that cannot be loaded is an error, not a missing line."""

import os
import sys
import unittest

# Listing runs no test: the program need not be built yet.
os.environ["AVERAGE_BIN"] = sys.executable


def ids(suite):
    for t in suite:
        if isinstance(t, unittest.TestSuite):
            yield from ids(t)
        else:
            yield t.id()


loader = unittest.TestLoader()
found = list(ids(loader.discover(".", pattern="test_*.py")))
if loader.errors:
    sys.exit("".join(loader.errors))
print("\n".join(found))
