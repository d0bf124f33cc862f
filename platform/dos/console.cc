// SPDX-License-Identifier: MIT
// The console on DOS and the PC's video BIOS. DOS edits and echoes the
// typed line itself (its buffered input behind a read of handle 0), so
// there is no terminal layer here: the screen is cleared through the BIOS
// and the single key is DOS's character input without echo.
#include "platform/console.h"

#include "platform/dos/services.h"

namespace platform {
namespace {

// What start-up records of the screen, for the clear: the whole screen is
// the window, and the colours under the cursor its attribute.
struct screen_state {
  std::uint8_t columns = 80;
  std::uint8_t rows = 25;
  std::uint8_t attribute = 0x07;
};
// Whether handle 0 is the console's keyboard, asked once at start.
struct dos_console {
  screen_state screen;
  bool keyboard = false;
};
dos_console console;

constexpr std::uint8_t kNoBlink = 0x7F;  // bit 7: blink or bright background

// The row count the BIOS keeps at 0040:0084 (one less than the rows), set
// by an EGA or VGA BIOS only.
std::uint8_t bios_last_row() {
  std::uint8_t row;
  __asm__ volatile(
      "pushw %%es\n\tmovw $0x40, %%ax\n\tmovw %%ax, %%es\n\t"
      "movb %%es:0x84, %%al\n\tpopw %%es"
      : "=a"(row)
      :
      : "memory");
  return row;
}

// An EGA answers 12h with BL=10h by changing BL; a VGA answers 1Ah with AL=1Ah.
bool ega_or_vga() {
  dos_registers r;
  r.ax = 0x1200;
  r.bx = 0x0010;
  video_call(r);
  if ((r.bx & 0xFF) != 0x10) return true;
  r = dos_registers{};
  r.ax = 0x1A00;
  video_call(r);
  return (r.ax & 0xFF) == 0x1A;
}

// The screen as start-up finds it: the current mode's columns, 25 rows but
// where an 80-column text mode (2 or 3) on an EGA or VGA has another row
// count, and the attribute under the cursor on page 0 without bit 7.
screen_state read_screen() {
  screen_state s;
  dos_registers r;
  r.ax = 0x0F00;
  video_call(r);
  std::uint8_t mode = r.ax & 0x7F;  // bit 7: the mode was set without a clear
  s.columns = static_cast<std::uint8_t>(r.ax >> 8);
  if ((mode == 2 || mode == 3) && ega_or_vga())
    s.rows = static_cast<std::uint8_t>(bios_last_row() + 1);
  r = dos_registers{};
  r.ax = 0x0800;
  video_call(r);
  s.attribute = static_cast<std::uint8_t>((r.ax >> 8) & kNoBlink);
  return s;
}

}  // namespace

void console_start() {
  console.screen = read_screen();
  std::uint16_t info = device_information(0);
  console.keyboard = (info & kCharacterDevice) && (info & kConsoleInput);
}

void console_clear() {
  const screen_state& s = console.screen;
  dos_registers r;
  r.ax = 0x0600;  // scroll up, 0 lines: blank the window
  r.bx = static_cast<std::uint16_t>(s.attribute << 8);
  r.dx = static_cast<std::uint16_t>(((s.rows - 1) << 8) | (s.columns - 1));
  video_call(r);
  r = dos_registers{};
  r.ax = 0x0200;  // the cursor to row 0, column 0 of page 0
  video_call(r);
}

// DOS's input without echo (07h) does no break check, so Ctrl-C is key 3.
// A key with no character gives 0 and then its scan code, which is taken
// here with it: left behind, the next program to read a key (usually the
// shell) would find it. The second code is taken only if it is there
// (direct input, 06h, which neither waits nor checks for a break): the
// word 0 the BIOS leaves for Ctrl-Break has none, and waiting for it
// would wait for the next key.
console_key console_read_key() {
  if (!console.keyboard) return {};
  dos_registers r;
  r.ax = 0x0700;
  dos_call(r);
  std::uint8_t code = r.ax & 0xFF;
  if (code != 0) return {console_key::character, code};
  r = dos_registers{};
  r.ax = 0x0600;
  r.dx = 0x00FF;  // DL = FFh: input, not output
  dos_call(r);
  return {console_key::no_character, 0};
}

}  // namespace platform
