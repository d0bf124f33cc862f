# SPDX-License-Identifier: MIT
"""One headless DOSBox session that runs many cases of the DOS program in a
row: a batch file runs each under the key feeder (FEED.COM), which records
its status and kind of end, and dumps the screen after it (SCREEN.COM).
DOSBox starts in under a second, so the cases share a session."""

import os
import shutil
import subprocess
import tempfile

# No sound, no window; a 386 at full speed; no extended or expanded
# memory, so the program meets plain conventional memory.
CONFIG = """\
[sdl]
output=surface
[cpu]
core=normal
cputype=386
cycles=max
[mixer]
nosound=true
[midi]
mpu401=none
mididevice=none
[sblaster]
sbtype=none
[gus]
gus=false
[speaker]
pcspeaker=false
tandy=off
[dos]
xms=false
ems=false
umb=false
"""

TOOLS = ("AVERAGE.COM", "FEED.COM", "SCREEN.COM", "PAINT.COM", "ROWS.COM")
COLUMNS, ROWS = 80, 25


def key(char, scan=0):
    """One key as the BIOS keeps it: its character and its scan code."""
    return bytes([char, scan])


def typed(text):
    """The keys of a text typed character by character."""
    return b"".join(key(ord(c)) for c in text)


def pause(ticks=9):
    """Waits until every key before it is taken, then `ticks` more timer
    ticks (18.2 a second), so the program has settled in its next wait."""
    return key(0xFF, ticks)


# Ctrl-Break, which no key in the buffer can make: the feeder does what
# the BIOS's keyboard handler does for it (FEED.COM says what).
CTRL_BREAK = key(0xFE, 0)
F1 = key(0, 0x3B)
CTRL_C = key(3, 0x2E)
ESCAPE = key(27, 0x01)


class Screen:
    """A dump of the text screen: mode, size, cursor, and the cells."""

    def __init__(self, data):
        self.mode, self.columns, last_row, self.row, self.column = data[:5]
        self.rows = last_row + 1
        cells = data[8:8 + COLUMNS * self.rows * 2]
        self.chars = cells[0::2]
        self.attributes = cells[1::2]

    def line(self, r):
        return self.chars[r * COLUMNS:(r + 1) * COLUMNS].decode("cp437").rstrip(" ")

    def lines(self):
        """The screen's text, row by row, without the blank rows at its foot."""
        rows = [self.line(r) for r in range(self.rows)]
        while rows and rows[-1] == "":
            rows.pop()
        return rows


class Run:
    """What one case left: its status, DOS's kind of end (0 normal, 1
    Ctrl-C), the screen after it, and handle 1's file when redirected."""

    def __init__(self, status, end, screen, out):
        self.status, self.end, self.screen, self.out = status, end, screen, out


class Session:
    """Cases added with add(), run together by run()."""

    def __init__(self, build):
        self.build = build
        self.cases = []

    def add(self, keys=b"", stdin=None, redirect_out=False, leave_kb=None, before=(), after=()):
        """A case: the keys typed, handle 0 on a file holding `stdin` (or
        the console), handle 1 on a file or the console, with `leave_kb`
        only that much free memory, and the shell's commands `before` it
        and `after` its screen is taken. Result: its index."""
        self.cases.append((keys, stdin, redirect_out, leave_kb, before, after))
        return len(self.cases) - 1

    def _batch(self, d):
        lines = ["@ECHO OFF"]
        for i, (keys, stdin, redirect_out, leave_kb, before, after) in enumerate(self.cases):
            name = f"C{i:03}"
            with open(os.path.join(d, name + ".KEY"), "wb") as f:
                f.write(keys)
            command = f"FEED {name}.KEY {name}.ST"
            if leave_kb is not None:
                command += f" {leave_kb}"
            if stdin is not None:
                with open(os.path.join(d, name + ".IN"), "wb") as f:
                    f.write(stdin)
                command += f" < {name}.IN"
            if redirect_out:
                command += f" > {name}.OUT"
            # The cell under the cursor gets attribute 9Eh before each run.
            lines += [*before, "PAINT", command, f"SCREEN {name}.SCR", *after]
        with open(os.path.join(d, "ALL.BAT"), "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")

    def run(self, timeout=240):
        """Runs every case; result: a Run for each, None for a case that
        left no status (DOSBox stopped, or the case hung the session)."""
        with tempfile.TemporaryDirectory(prefix="average-dos-") as d:
            for t in TOOLS:
                shutil.copy(os.path.join(self.build, t), d)
            with open(os.path.join(d, "dosbox.conf"), "w") as f:
                f.write(CONFIG)
            self._batch(d)
            env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                       HOME=d)
            command = ["dosbox", "-conf", os.path.join(d, "dosbox.conf"), "-noconsole",
                       "-c", f"mount c {d}", "-c", "c:", "-c", "call ALL.BAT", "-c", "exit"]
            try:
                subprocess.run(command, env=env, cwd=d, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               timeout=timeout)
            except subprocess.TimeoutExpired:
                pass
            return [self._result(d, f"C{i:03}", c[2]) for i, c in enumerate(self.cases)]

    @staticmethod
    def _result(d, name, redirect_out):
        def read(ext):
            try:
                with open(os.path.join(d, name + ext), "rb") as f:
                    return f.read()
            except FileNotFoundError:
                return None
        st, scr = read(".ST"), read(".SCR")
        if st is None or len(st) != 2 or scr is None:
            return None
        return Run(st[0], st[1], Screen(scr), read(".OUT") if redirect_out else None)
