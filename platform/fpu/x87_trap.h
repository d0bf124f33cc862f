// SPDX-License-Identifier: MIT
// How the x87 unit's trap reaches the program: the operating system's side
// of fpu_trap, in the OS folder.
#pragma once

#include "platform/fpu.h"

namespace platform {

// Has h called, with the unit's status and control words, whenever the
// unit traps on an unmasked exception; an integer division fault keeps the
// signal's default effect.
void x87_trap_install(fpu_fault_handler h);

}  // namespace platform
