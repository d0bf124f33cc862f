// SPDX-License-Identifier: MIT
// The standard handles over DOS's own: read (3Fh), write (40h) and the
// device information (4400h).
#include "platform/handles.h"

#include "platform/dos/services.h"

namespace platform {
namespace {

// The most one call moves: a count must fit DOS's 16-bit register.
constexpr std::size_t kMostPerCall = 0xFF00;
// DOS's extended error for a disk that has no room left, which is what a
// write that takes fewer bytes than it was given means.
constexpr int kDiskFull = 0x27;

}  // namespace

// DOS opens the three handles for every program and gives a closed one
// nobody else: nothing to hold.
void handles_start() {}

long handle_read(int h, void* buf, std::size_t n) {
  dos_registers r;
  r.ax = 0x3F00;
  r.bx = static_cast<std::uint16_t>(h);
  r.cx = static_cast<std::uint16_t>(n < kMostPerCall ? n : kMostPerCall);
  r.dx = near_address(buf);
  dos_call(r);
  return r.carry ? -1 : static_cast<long>(r.ax);
}

std::size_t handle_write(int h, const void* buf, std::size_t n, refusal* why) {
  const char* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  // Never a count of 0: on a file DOS takes that as "cut the file here".
  while (done < n) {
    std::size_t part = n - done < kMostPerCall ? n - done : kMostPerCall;
    dos_registers r;
    r.ax = 0x4000;
    r.bx = static_cast<std::uint16_t>(h);
    r.cx = static_cast<std::uint16_t>(part);
    r.dx = near_address(p + done);
    dos_call(r);
    if (r.carry || r.ax < part) {
      if (!r.carry) done += r.ax;
      if (why) *why = refusal{refusal::other, r.carry ? static_cast<int>(r.ax) : kDiskFull};
      break;
    }
    done += part;
  }
  return done;
}

// DOS has no texts of its own for its error codes: those a write can meet.
const char* refusal_text(const refusal& r) {
  switch (r.code) {
    case 0x05: return "Access denied";
    case 0x06: return "Invalid handle";
    case kDiskFull: return "Disk full";
    default: return "Write fault";
  }
}

int isatty(int h) { return (device_information(h) & kCharacterDevice) ? 1 : 0; }

}  // namespace platform
