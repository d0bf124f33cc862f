// SPDX-License-Identifier: MIT
// How the process ends under the host.
#include "platform/process.h"

#include "platform/web/host.h"

namespace platform {
namespace {

// The status a Linux shell reports for a process ended by SIGFPE.
constexpr int kEndedByFault = 128 + 8;

}  // namespace

// The host leaves the terminal as it is: the page keeps showing the run's
// last screen beside its status.
void _exit(int status) { average_host_exit(status & 0xFF); }

void fault_noted() { average_host_state(host_fault, 0); }

// A wasm machine has no signal to end by: the status a shell gives for one.
void end_by_fault() { average_host_exit(kEndedByFault); }

}  // namespace platform
