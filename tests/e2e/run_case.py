# SPDX-License-Identifier: MIT
"""Runs one end-to-end test by its id (module.Class.method), as
`python -m unittest` would, unless the target system cannot run it
(tools.CANNOT_RUN): it is then reported skipped, with the reason.
Usage: run_case.py ID"""

import sys
import unittest

from tools import cannot_run

case = sys.argv[1]
why = cannot_run(case)
if why:
    print(f"{case}: skipped on this system: {why}")
    print("OK (skipped=1)")
    sys.exit(0)
unittest.main(module=None, argv=[sys.argv[0], case])
