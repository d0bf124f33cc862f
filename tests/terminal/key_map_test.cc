// SPDX-License-Identifier: MIT
// The editor's key map: which action each one-byte key gets from the
// terminal's editing characters, and which of two claims on a byte wins.
#include <gtest/gtest.h>

#include "terminal/key_map.h"

namespace {

using terminal::edit_chars;
using terminal::key_action;

// Starts from the defaults and turns off only the interrupt, so a case that sets one more
// character differs from the page's settings in two fields.
edit_chars unix_defaults() {
  edit_chars c;
  c.intr = -1;  // a Unix terminal's driver raises the signal itself
  return c;
}

// Precedence is not simply settings first: erase and lnext beat the fixed controls, but kill loses
// to the fixed ^A, and eof loses to Enter.
TEST(KeyMap, EachByteGetsTheActionOfItsFirstClaim) {
  edit_chars page;  // the browser terminal's defaults
  edit_chars erase_hash = unix_defaults();
  erase_hash.erase = '#';
  // ^U still kills with the settings off (the all_off row), so erase has a fixed claim to beat
  // here.
  edit_chars erase_ctrl_u = unix_defaults();
  erase_ctrl_u.erase = 0x15;
  edit_chars kill_ctrl_a = unix_defaults();
  kill_ctrl_a.kill = 0x01;
  edit_chars lnext_ctrl_d = unix_defaults();
  lnext_ctrl_d.lnext = 0x04;
  // If eof won here, the Enter key would give end_of_file instead of ending the line.
  edit_chars eof_cr = unix_defaults();
  eof_cr.eof = 0x0D;
  // Tells fixed keys from configured ones: with these at -1, 0x15 still gives kill_before, while
  // 0x16 falls from literal_next to insert.
  edit_chars all_off;
  all_off.erase = all_off.kill = all_off.werase = all_off.eof = all_off.lnext = all_off.intr = -1;
  const struct {
    const char* why;
    edit_chars chars;
    // Unsigned because it indexes the map; a plain char may be signed and turn bytes from 0x80 up
    // into negative indexes.
    unsigned char byte;
    key_action action;
  } cases[] = {
      {"a letter enters the line", page, 'a', key_action::insert},
      {"an unclaimed control byte enters the line", page, 0x02, key_action::insert},
      {"a tab enters the line", page, '\t', key_action::insert},
      {"CR is Enter", page, 0x0D, key_action::enter},
      {"LF is Enter", page, 0x0A, key_action::enter},
      {"DEL erases back", page, 0x7F, key_action::erase_back},
      {"^H erases back", page, 0x08, key_action::erase_back},
      {"^A goes home", page, 0x01, key_action::home},
      {"^E goes to the end", page, 0x05, key_action::end},
      {"^U kills before the cursor", page, 0x15, key_action::kill_before},
      {"^W erases a word", page, 0x17, key_action::word_erase},
      {"^K kills from the cursor", page, 0x0B, key_action::kill_after},
      {"^L draws again", page, 0x0C, key_action::redraw},
      {"^D is end of file", page, 0x04, key_action::end_of_file},
      {"^V is lnext", page, 0x16, key_action::literal_next},
      {"the page's ^C is its interrupt", page, 0x03, key_action::interrupt},
      {"a Unix terminal's ^C is a byte: its driver interrupts", unix_defaults(), 0x03,
       key_action::insert},
      {"a printable erase character erases", erase_hash, '#', key_action::erase_back},
      {"erase set to ^U wins over the fixed kill", erase_ctrl_u, 0x15, key_action::erase_back},
      {"the fixed ^A wins over kill set to ^A", kill_ctrl_a, 0x01, key_action::home},
      {"lnext wins over the fixed ^D", lnext_ctrl_d, 0x04, key_action::literal_next},
      {"Enter wins over eof set to CR", eof_cr, 0x0D, key_action::enter},
      {"settings off leave the fixed controls", all_off, 0x15, key_action::kill_before},
      {"settings off claim no byte", all_off, 0x16, key_action::insert},
  };
  // Each row builds its own map, so no claim carries over, and EXPECT_EQ lets later rows run after
  // a mismatch.
  for (const auto& c : cases) {
    EXPECT_EQ(terminal::key_map_for(c.chars).of[c.byte], c.action) << c.why;
  }
}

}  // namespace
