// SPDX-License-Identifier: MIT
// The arithmetic unit: its control word, its exception traps, and the one
// division of the dialogue. On x86 (64- and 32-bit) this is the x87 unit
// itself; on a machine without one the same operations run on the software
// extended real (xreal/xreal.h), with the same settings, flags and
// fault course.
#pragma once

#include <cstdint>

namespace platform {

// The kind of arithmetic unit: 3 for an 80387-class unit or later (every
// x86 processor Linux runs on has one built in, so there is nothing to
// probe); 0 for
// none, the operations then being carried out in software.
int fpu_kind();

// Resets the unit (exception flags cleared, register stack emptied) and
// loads the control word cw.
void fpu_reset(std::uint16_t cw);

std::uint16_t fpu_control();

// Waits until the unit has finished the operations issued so far, so that a
// pending unmasked exception is taken here and not later. The software unit
// takes every exception at the operation itself: nothing to wait for.
void fpu_wait();

// Called on an unmasked exception with the unit's status and control words
// as they stood at the fault. May run inside a signal handler: it may use
// only async-signal-safe services, and must not return.
using fpu_fault_handler = void (*)(std::uint16_t status, std::uint16_t control);

// Installs h for the unit's unmasked exceptions (on x87, its trap: SIGFPE on
// Linux, a vectored exception handler on Windows).
// An integer division fault is not the unit's: it keeps the signal's
// default effect.
void fpu_trap(fpu_fault_handler h);

// The dialogue's mean: sum and max widened exactly to extended reals, sum
// divided by max (64-bit significand, to nearest), the quotient rounded to
// single precision, all under the control word in force. Complete when it
// returns; an unmasked condition (a count of 0) goes to the installed
// handler at the faulting operation and never returns.
float fpu_mean(std::int16_t sum, std::int16_t max);

}  // namespace platform
