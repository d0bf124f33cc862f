# SPDX-License-Identifier: MIT
"""A small independent model of what the dialogue computes, for checking
runs whose exact means are too many to list by hand."""

import struct
from fractions import Fraction


def int16(v):
    v &= 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


def typed_value(text):
    """The 16-bit value of one typed decimal number (32-bit wrap, then cut)."""
    neg = text.startswith("-")
    v = 0
    for ch in text.lstrip("+-"):
        v = (v * 10 + ord(ch) - 48) & 0xFFFFFFFF
    if neg:
        v = (-v) & 0xFFFFFFFF
    return int16(v)


def mean_text(total, count):
    """The fixed-form text of the single-precision mean, for means whose
    sixth decimal is no exact tie and whose magnitude is 0.0001 or more."""
    f = struct.unpack("f", struct.pack("f", total / count))[0]
    assert abs(f) >= 1e-4 or f == 0
    # An exact tie at the sixth decimal goes the way the program's extended
    # steps take it, which this model does not follow.
    assert (Fraction(f) * 10**6).denominator != 2, "a tie at the sixth decimal"
    t = "%.6f" % f
    t = t.rstrip("0").rstrip(".")
    return ("0" if t in ("-0", "") else t).encode()
