// SPDX-License-Identifier: MIT
// The 80-bit extended real carried out in integer arithmetic, so that every
// machine computes the same bits as the x87 unit does with precision control
// 64 bits and rounding to nearest, ties to even.
//
// Each operation returns the result the unit delivers when the exceptions
// it raises are masked, and ORs those exceptions into `flags`, in the status
// word's bit positions. A caller that wants the unit's traps tests the
// flags against its own mask before it uses the result.
//
// Encodings: exponent field 0 holds zeros and denormals (a leading bit set
// there makes a pseudo-denormal, taken as the exponent 1 value and flagged
// as a denormal operand); field 0x7FFF with only the leading bit is an
// infinity, with more a NaN (quiet when bit 62 is set). Any other encoding
// whose leading bit is clear (unnormals, pseudo-infinities, pseudo-NaNs) is
// not a number the unit takes: an operation on it is invalid and gives the
// default NaN.
#pragma once

#include <cstdint>

#include "xreal/value.h"

namespace xr {

// Exact widenings: every 16-bit integer and every single-precision value is
// an extended real. A signalling NaN is quieted, as the unit's load does;
// the second form also reports what the load raises (invalid for a
// signalling NaN, denormal for a single-precision denormal).
xreal x_from_int16(std::int16_t v);
xreal x_from_float(float f);
xreal x_from_float(float f, unsigned& flags);

// Rounded to single precision, to nearest, ties to even, with the single
// range's denormals, overflow to infinity, and NaNs kept quiet.
float x_to_float(xreal a, unsigned& flags);

// The four operations, each rounded once to 64 bits (a short path for
// normal operands with a normal result, inline in xreal/fast.h,
// and the general one out of line).
xreal x_add(xreal a, xreal b, unsigned& flags);
xreal x_sub(xreal a, xreal b, unsigned& flags);
xreal x_mul(xreal a, xreal b, unsigned& flags);
xreal x_div(xreal a, xreal b, unsigned& flags);

// Rounded to an integer toward zero, the result still an extended real
// (inexact when a fraction was dropped).
xreal x_trunc(xreal a, unsigned& flags);

// Comparison. A NaN or an unsupported encoding is unordered with
// everything. The quiet form raises invalid only for a signalling NaN or an
// unsupported encoding, the signalling form for any unordered operand; both
// raise denormal for a denormal operand of an ordered comparison.
xorder x_compare_quiet(xreal a, xreal b, unsigned& flags);
xorder x_compare_signalling(xreal a, xreal b, unsigned& flags);

}  // namespace xr

// The short paths of the operations, inline.
#include "xreal/fast.h"
