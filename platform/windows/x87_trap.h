// SPDX-License-Identifier: MIT
// How an exception that reaches the program is told to be the x87 unit's.
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform {

// Whether an exception of code `code`, with the unit's status and control
// words `sw` and `cw` as the saved context holds them, is an unmasked
// exception of the x87 unit. When it is, *status is the status word to
// report: sw itself, or, should the system have cleared the unit's flags
// before saving it, sw with the flag that the code names. (The program
// leaves every SSE exception masked, and those come with codes of their
// own, so the unit's codes are the x87's.)
bool x87_fault(DWORD code, std::uint16_t sw, std::uint16_t cw, std::uint16_t* status);

}  // namespace platform
