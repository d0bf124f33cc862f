// SPDX-License-Identifier: MIT
// How the process ends: at once with a status, or as an unhandled
// arithmetic fault would end it.
#pragma once

namespace platform {

// Ends the process at once with the low 8 bits of status. Gives the
// console its settings back first if they were changed; flushes nothing.
[[noreturn]] void _exit(int status);

// The fault course has begun. A console whose host shows how the run ended
// (the page's status line) tells it; the others do nothing. Async-signal-safe.
void fault_noted();

// Gives the console its settings back, then ends the process as an
// arithmetic fault that nothing handles ends it (by SIGFPE on Linux, with
// the invalid operation's exception code on Windows).
// Async-signal-safe.
[[noreturn]] void end_by_fault();

}  // namespace platform
