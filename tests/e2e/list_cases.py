# SPDX-License-Identifier: MIT
"""Prints the id of every end-to-end test method, one a line, as unittest
takes them (module.Class.method): CMake makes one CTest test of each. A
module that cannot be loaded is an error, not a missing line.
With --on SYSTEM: each id followed by a tab and, where the case cannot run
on that system, the reason (tools.CANNOT_RUN).
With --cannot-run SYSTEM: how many of them cannot run on that system, by
reason."""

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
if sys.argv[1:2] == ["--on"]:
    from tools import cannot_run
    for case in found:
        print(f"{case}\t{cannot_run(case, sys.argv[2]) or ''}")
elif sys.argv[1:2] == ["--cannot-run"]:
    from collections import Counter
    from tools import cannot_run
    system = sys.argv[2]
    reasons = Counter(why for why in (cannot_run(case, system) for case in found) if why)
    print(f"{sum(reasons.values())} of {len(found)} end-to-end cases skipped on {system}:")
    for why, n in reasons.most_common():
        print(f"  {n:3} {why}")
else:
    print("\n".join(found))
