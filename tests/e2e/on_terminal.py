# SPDX-License-Identifier: MIT
"""Runs a command with its standard handles on a fresh pseudo-terminal of
80 by 24 cells, passes on what it writes there, and ends with its status:
for test programs that need a console of their own (under wine, a console
that can make screen buffers exists only on a terminal).
Usage: on_terminal.py COMMAND [ARGUMENT...]"""

import fcntl
import os
import select
import struct
import subprocess
import sys
import termios

master, slave = os.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
p = subprocess.Popen(sys.argv[1:], stdin=slave, stdout=slave, stderr=slave, start_new_session=True)
os.close(slave)
seen = bytearray()
while True:
    ready, _, _ = select.select([master], [], [], 0.1)
    if ready:
        try:
            data = os.read(master, 65536)
        except OSError:  # the terminal's last user has gone
            break
        if not data:
            break
        seen += data
    elif p.poll() is not None:
        break
status = p.wait()
try:
    import pyte  # the screen as it stands, rather than the console's redrawing
    screen = pyte.Screen(80, 24)
    pyte.ByteStream(screen).feed(bytes(seen))
    print("\n".join(line.rstrip() for line in screen.display).rstrip())
except ImportError:
    sys.stdout.write(seen.decode("utf-8", "replace"))
sys.exit(status)
