// SPDX-License-Identifier: MIT
// The two service interrupts the DOS folder calls: DOS's own (21h) and the
// video BIOS (10h), each with the four general registers in and out.
#pragma once

#include <cstdint>

namespace platform {

// The registers of one service call. In a .COM program every segment
// register but FS holds the one segment, so a near address is all a
// service needs of a buffer.
struct dos_registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  bool carry = false;  // DOS's failure mark; ax then holds the error code
};

// Calls DOS with r; r holds the registers it gave back.
inline void dos_call(dos_registers& r) {
  unsigned char cf;
  __asm__ volatile("int $0x21\n\tsetc %4"
                   : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "=qm"(cf)
                   :
                   : "memory", "cc", "si", "di");
  r.carry = cf != 0;
}

// Calls the video BIOS with r. Some BIOSes change BP in their scroll
// functions, and the compiler may hold a frame there: it is kept.
inline void video_call(dos_registers& r) {
  __asm__ volatile("pushw %%bp\n\tint $0x10\n\tpopw %%bp"
                   : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                   :
                   : "memory", "cc", "si", "di");
}

// DOS's device information of handle h (4400h): bit 7 set for a character
// device, and then bit 0 for the console's input. 0 (a file) when DOS
// refuses, as for a closed handle.
constexpr std::uint16_t kCharacterDevice = 0x80, kConsoleInput = 0x01;
inline std::uint16_t device_information(int h) {
  dos_registers r;
  r.ax = 0x4400;
  r.bx = static_cast<std::uint16_t>(h);
  dos_call(r);
  return r.carry ? 0 : r.dx;
}

// The near address of p, as the services take it.
inline std::uint16_t near_address(const void* p) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p));
}

}  // namespace platform
