// SPDX-License-Identifier: MIT
// Floating-point settings for the whole run, and the fault course.
#pragma once

#include <cstdint>

namespace fpenv {

// The control word loaded at start: invalid operation, zero divide and
// overflow unmasked; underflow and inexact masked; 64-bit significand;
// round to nearest; affine infinities.
extern const std::uint16_t _default87;  // 0x1330
// The denormal-operand mask, added on an 80387-class unit or later.
constexpr std::uint16_t kDenormalMask = 0x0002;

// The kind of arithmetic unit found at start: 3 on every x86-64 processor,
// 0 where there is no x87 unit and its operations are carried out in software.
extern int _8087;

// Resets the unit and loads _default87, with the denormal-operand mask on a
// unit of kind 3 (so 0x1332 there).
void fpreset();

// Start-up: finds the kind of unit, runs fpreset, and routes every unmasked
// condition to the fault course.
void start();

// The fault table entry (1 to 7) for an x87 status word sw under control
// word cw: the lowest raised exception flag whose mask is clear (the stack
// fault, bit 6, has none). 0 when no such flag is raised.
int fault_index(std::uint16_t sw, std::uint16_t cw);

// The message of entry k (1 to 7), as in "Floating point error: Domain.".
const char* fault_message(int k);

// Writes the report for entry k on handle 2 in text mode, then aborts.
// Async-signal-safe: it formats in its own frame and writes with the
// handle's write service only.
[[noreturn]] void _fperror(int k);

// Writes "Abnormal program termination\r\n" straight on handle 2 and ends
// the process with status 3, flushing no stream.
[[noreturn]] void abort();

}  // namespace fpenv
