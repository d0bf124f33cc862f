// SPDX-License-Identifier: MIT
// The one-byte keys' actions, from the terminal's editing characters.
#include "terminal/key_map.h"

#include <cstddef>
#include <iterator>

namespace terminal {

key_map key_map_for(const edit_chars& ch) {
  constexpr int kCtrlA = 0x01, kCtrlD = 0x04, kCtrlE = 0x05, kBS = 0x08, kLF = 0x0A, kCtrlK = 0x0B,
                kCtrlL = 0x0C, kCR = 0x0D, kCtrlU = 0x15, kCtrlW = 0x17, kDEL = 0x7F;
  using a = key_action;
  // In order of precedence: the first claim on a byte wins.
  const struct {
    int byte;
    key_action action;
  } claims[] = {
      {ch.lnext, a::literal_next},
      {ch.intr, a::interrupt},
      {kCR, a::enter},
      {kLF, a::enter},
      {kDEL, a::erase_back},
      {kBS, a::erase_back},
      {ch.erase, a::erase_back},
      {kCtrlA, a::home},
      {kCtrlE, a::end},
      {kCtrlU, a::kill_before},
      {ch.kill, a::kill_before},
      {kCtrlW, a::word_erase},
      {ch.werase, a::word_erase},
      {kCtrlK, a::kill_after},
      {kCtrlL, a::redraw},
      {kCtrlD, a::end_of_file},
      {ch.eof, a::end_of_file},
  };
  key_map m;
  for (key_action& k : m.of) k = a::insert;
  // Written from the last claim to the first, so the first one stands.
  for (std::size_t i = std::size(claims); i-- > 0;) {
    if (claims[i].byte >= 0 && claims[i].byte < 256) m.of[claims[i].byte] = claims[i].action;
  }
  return m;
}

}  // namespace terminal
