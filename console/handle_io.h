// SPDX-License-Identifier: MIT
// Text mode on the standard handles: what the streams' buffers see of
// handle 0 and what reaches handles 1 and 2 of what they write.
#pragma once

#include "platform/handles.h"

namespace console {

// Clears the end-of-file mark of handle 0 and the refusal records of the
// output handles, as they stand when a run begins.
void handles_reset();

// Reads up to cap bytes of handle 0 into buf in text mode: every CR is
// dropped; when a CR is the last byte the system delivered, one more byte is
// read at once and delivered as it is; the first 0x1A ends the delivery and
// sets the handle's end-of-file mark, after which nothing more is read. So
// does an end of input right after text delivered without a line end (a
// terminal's end-of-file key typed after text hands the text over, and
// typed again gives that end). Result: the count delivered; 0 means end of
// input at this point (also after a failed read).
int _read(int h, char* buf, int cap);

// Writes n bytes of buf on handle h (1 or 2) in text mode: every LF goes out
// as CR LF, through a 128-byte staging area handed to the system whenever it
// holds 128 bytes or more, and once more at the end. Result: how many of the
// n bytes were taken; fewer than n means the handle refused the rest. When
// it stopped between the CR and the LF of an expansion, the next write on h
// that starts with that LF sends it without a second CR, so a retry of the
// bytes not taken neither loses nor repeats one.
int _write(int h, const char* buf, int n);

// The same for n bytes the caller knows hold no LF: nothing to search for
// or expand.
int _write_plain(int h, const char* buf, int n);

// Why the first refused write on handle h was refused; kind none when the
// handle has taken everything so far.
platform::refusal write_error(int h);

}  // namespace console
