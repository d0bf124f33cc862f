// SPDX-License-Identifier: MIT
// The capabilities of a terminal that follows xterm (the page's): xterm's
// own sequences, filled in without a terminal description, and the only
// sequences the terminal layer then writes, over editing, wrapping and
// resizing sessions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "terminal/session.h"
#include "terminal/xterm_caps.h"
#include "tests/terminal/recorded_port.h"

namespace {

using testing_support::at;
using testing_support::recorded_port;
using testing_support::resize_at;

// Whether out holds, from i, one of the sequences above: ESC [ and K, J or
// A, or a count and A, B, C or G.
bool known_sequence(const std::string& out, std::size_t i) {
  if (out.compare(i, 2, "\x1b[") != 0) return false;
  std::size_t j = i + 2, digits = 0;
  while (j < out.size() && out[j] >= '0' && out[j] <= '9') ++j, ++digits;
  if (j == out.size() || out[j] == '\0') return false;
  return std::strchr(digits ? "ABCG" : "KJA", out[j]) != nullptr;
}

TEST(XtermCaps, XtermsOwnSequences) {
  const terminal::line_caps& c = terminal::xterm_caps();
  const struct { const char* name; const char* got; const char* want; } fixed[] = {
      {"left", c.left, "\b"},           {"clear_eol", c.clear_eol, "\x1b[K"},
      {"clear_eos", c.clear_eos, "\x1b[J"}, {"up", c.up, "\x1b[A"},
  };
  for (const auto& f : fixed) EXPECT_STREQ(f.got, f.want) << f.name;
  const struct { const char* cap; int n; const char* want; } numbered[] = {
      {c.up_n, 3, "\x1b[3A"},     {c.down_n, 1, "\x1b[1B"},    {c.right_n, 12, "\x1b[12C"},
      {c.right_n, 1000, "\x1b[1000C"}, {c.column, 0, "\x1b[1G"}, {c.column, 79, "\x1b[80G"},
  };
  for (const auto& p : numbered) EXPECT_STREQ(c.param(p.cap, p.n), p.want) << p.n;
  EXPECT_TRUE(c.wraps && c.late_wrap && c.moves());
  EXPECT_STREQ(terminal::kXtermClear, "\x1b[H\x1b[2J");
}

TEST(XtermCaps, TheWindowAsTheLayerLaysItOut) {
  terminal::geometry g = terminal::xterm_geometry(52, 30);
  EXPECT_EQ(g.width, 52);
  EXPECT_EQ(g.height, 30);
  EXPECT_EQ(g.mode, terminal::layout::across_rows);
  EXPECT_TRUE(g.wraps && g.late_wrap);
  EXPECT_STREQ(g.line_end(), "\r\n");  // nothing turns LF into CR LF on the way
  EXPECT_EQ(terminal::xterm_geometry(0, 0).width, 80);
}

// Sessions on the layer with these capabilities: what each hands over,
// and every control sequence written being one of the list above.
TEST(XtermCaps, TheLayerWritesOnlyTheseSequences) {
  const struct { const char* name; int width; std::vector<testing_support::arrival> input; const char* line; } cases[] = {
      {"editing", 80, {at(0, "19"), at(10, "\x1b[D"), at(20, "\x7f"), at(30, "2\x1b[H\x1b[F\x15" "7\r")}, "7\r\n"},
      {"wrapping back", 12, {at(0, "123456789"), at(10, "\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D"),
                             at(20, "0\r")}, "1023456789\r\n"},
      {"narrower", 30, {at(0, std::string(40, '5')), resize_at(10, 17), at(20, "\x1b[D\x1b[D\x7f\r")},
       "555555555555555555555555555555555555555\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorded_port p(c.input, c.width, terminal::xterm_caps());
    terminal::terminal_session s;
    terminal::terminal_cleared(s);
    terminal::terminal_wrote(s, "Enter max:", 10, p.size());
    char buf[512];
    long r = terminal::terminal_read_line(s, p, buf, sizeof buf);
    ASSERT_GT(r, 0);
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(r)), c.line);
    std::string out = p.written();
    for (std::size_t i = out.find('\x1b'); i != std::string::npos; i = out.find('\x1b', i + 1)) {
      EXPECT_TRUE(known_sequence(out, i))
          << "at " << i << " of " << testing::PrintToString(out);
    }
    for (unsigned char ch : out) {
      if (ch < 0x20) {
        EXPECT_TRUE(ch == '\b' || ch == '\r' || ch == '\n' || ch == 0x1b) << int(ch);
      }
    }
  }
}

}  // namespace
