// SPDX-License-Identifier: MIT
// The key decoder over the recorded port: the bytes of one burst of typing
// arrive at once, and nothing after them, so a wait for a further byte
// finds none on the port's own clock and no case waits.
#include <gtest/gtest.h>

#include <string>

#include "terminal/keys.h"
#include "tests/terminal/recorded_port.h"

namespace {

using terminal::key_kind;
using testing_support::at;
using testing_support::recorded_port;

// The keys the bytes decode to, up to the end of input, as letters:
// t<bytes> a character, E Escape, < > ^ v Left Right Up Down, H and $ Home
// and End, D Delete, O any other key.
std::string decode(const std::string& bytes) {
  recorded_port port({at(0, bytes)}, 80);
  terminal::key_decoder decoder;
  terminal::key_source src{port, decoder};
  std::string out;
  for (;;) {
    terminal::key k = terminal::keys_read(src, false);
    switch (k.kind) {
      case key_kind::text: out += "t" + std::string(reinterpret_cast<char*>(k.bytes), k.len); break;
      case key_kind::escape: out += "E"; break;
      case key_kind::left: out += "<"; break;
      case key_kind::right: out += ">"; break;
      case key_kind::up: out += "^"; break;
      case key_kind::down: out += "v"; break;
      case key_kind::home: out += "H"; break;
      case key_kind::end: out += "$"; break;
      case key_kind::del: out += "D"; break;
      case key_kind::other: out += "O"; break;
      case key_kind::woken: out += "W"; break;
      case key_kind::none: return out;
    }
    out += " ";
  }
}

TEST(KeyDecoder, EachSequenceIsOneKeyAndNothingOfItIsLeft) {
  struct {
    const char* bytes;
    const char* keys;
  } cases[] = {
      {"a1", "ta t1 "},
      {"\x1b", "E "},
      {"\x1b\x1b", "E "},  // Escape twice: one Escape
      {"\x1b\x1bq", "E tq "},
      {"\x1b\x1b[A", "O "},  // Alt with an arrow
      {"\x1b\x1bOP", "O "},
      {"\x1b[A\x1b[B\x1b[C\x1b[D", "^ v > < "},
      {"\x1bOA\x1bOD", "^ < "},  // application cursor keys
      {"\x1b[H\x1b[F\x1bOH\x1bOF", "H $ H $ "},
      {"\x1b[1~\x1b[7~\x1b[4~\x1b[8~\x1b[3~", "H H $ $ D "},
      {"\x1b[1;5A1", "O t1 "},  // Ctrl with an arrow
      {"\x1bO5P2", "O t2 "},    // a modified F1
      {"\x1bO5A", "O "},        // a modified Up in application mode
      {"\x1b[15~\x1b[24~", "O O "},
      {"\x1b[[A\x1b[[E", "O O "},         // the Linux console's F1, F5
      {"\x1b[M abx", "O tx "},            // a mouse report
      {"\x1bx\x1b\xc3\xa9z", "O O tz "},  // Alt with a key
      {"\xc3\xa9\xe2\x82\xac", "t\xc3\xa9 t\xe2\x82\xac "},
      {"\xc3"
       "a",
       "t\xc3 ta "},                 // a broken character keeps what follows
      {"\xc0\x80", "t\xc0 t\x80 "},  // an overlong lead starts no character
      {"\x1b[12\x03", "O t\x03 "},   // no final byte: the stray byte is kept
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

}  // namespace
