// SPDX-License-Identifier: MIT
// The console services under the host: in the page its terminal (the
// terminal layer edits the typed line and takes the single key); under
// node no console of the program's own, the handles being the process's
// files, pipes and devices.
#include "platform/console.h"

#include "platform/web/handles.h"
#include "platform/web/host.h"

namespace platform {
namespace {

// xterm's clear: home, then erase the whole screen (not its scrollback).
constexpr char kClear[] = "\x1b[H\x1b[2J";

}  // namespace

void console_start() {}

void console_clear() { average_host_clear_device(kClear, sizeof kClear - 1); }

console_key console_read_key() { return {}; }

}  // namespace platform
