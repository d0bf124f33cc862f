// SPDX-License-Identifier: MIT
// The x87 arithmetic unit: its control word and its exception traps.
#pragma once

#include <cstdint>

namespace platform {

// The kind of arithmetic unit: 3 for an 80387-class unit or later. Every
// x86-64 processor has one built in, so there is nothing to probe.
int fpu_kind();

// Resets the unit (exception flags cleared, register stack emptied) and
// loads the control word cw.
void fpu_reset(std::uint16_t cw);

// The control word now in force.
std::uint16_t fpu_control();

// Waits until the unit has finished the operations issued so far, so that a
// pending unmasked exception is taken here and not later.
inline void fpu_wait() { __asm__ volatile("fwait" ::: "memory"); }

// Called on an unmasked x87 exception with the unit's status and control
// words as they stood at the fault. Runs inside a signal handler: it may use
// only async-signal-safe services, and must not return.
using fpu_fault_handler = void (*)(std::uint16_t status, std::uint16_t control);

// Installs h for the arithmetic unit's trap (SIGFPE). An integer division
// fault is not the unit's: it keeps the signal's default effect.
void fpu_trap(fpu_fault_handler h);

}  // namespace platform
