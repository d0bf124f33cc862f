// SPDX-License-Identifier: MIT
// Signals that would leave the terminal altered: every one whose default
// action ends the process, and the stop and continue pair.
#pragma once

namespace platform {

// Installs the handlers, once the terminal's settings are saved:
// - every signal whose default action ends the process (with or without a
//   core dump) gives the terminal back and is then raised again with its
//   default action, so the process ends by that signal as it would have;
// - SIGTSTP gives the terminal back, then stops the process;
// - SIGCONT (after SIGTSTP, or after SIGSTOP, which cannot be caught) puts
//   the program's current mode back, and has the keys still queued counted
//   again (the shell may have read some meanwhile);
// - SIGWINCH marks the line being edited for drawing at the new width.
// A signal ignored at start stays ignored. SIGFPE belongs to the arithmetic
// unit's trap and SIGPIPE to the handles (a refused write), so neither is
// taken here.
void signals_start();

// Gives the terminal its settings back and puts sig's default action in
// force, for a handler about to let sig end the process as it would have.
// Async-signal-safe.
void signal_give_back(int sig);

}  // namespace platform
