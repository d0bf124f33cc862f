// SPDX-License-Identifier: MIT
// The marks the Unix terminal's signal handlers set, as the port takes
// them: each event named for the signal that set it, and the window's size
// asked again only once stale (over a pseudo-terminal, which is not this
// process's controlling terminal, so its resizes are never signalled).
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>

#include "platform/posix/tty_events.h"
#include "os_support.h"

namespace {

// Takes whatever marks earlier tests left standing.
void take_all() {
  platform::events_take();
  platform::queue_changed_take();
}

TEST(TerminalMarks, EachEventIsNamedForTheSignalThatSetIt) {
  const struct {
    const char* what;
    void (*mark)();
    bool resized, continued, queue_changed;
  } cases[] = {
      {"a resize", platform::mark_resized, true, false, false},
      {"a continue", platform::mark_continued, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    take_all();
    EXPECT_FALSE(platform::events_marked());
    c.mark();
    EXPECT_TRUE(platform::events_marked());
    EXPECT_TRUE(platform::events_marked()) << "looking takes nothing";
    terminal::port_events ev = platform::events_take();
    EXPECT_EQ(ev.resized, c.resized);
    EXPECT_EQ(ev.continued, c.continued);
    EXPECT_FALSE(ev.interrupted);
    EXPECT_FALSE(platform::events_marked()) << "taken with the events";
    EXPECT_EQ(platform::queue_changed_take(), c.queue_changed);
    EXPECT_FALSE(platform::queue_changed_take()) << "true once";
  }
}

TEST(TerminalMarks, TheWindowIsAskedAgainOnlyOnceItsSizeIsStale) {
  OPEN_PTY_OR_SKIP(p);
  auto set_size = [&](unsigned short cols, unsigned short rows) {
    struct winsize ws = {};
    ws.ws_col = cols;
    ws.ws_row = rows;
    return ::ioctl(p.master, TIOCSWINSZ, &ws) == 0;
  };
  ASSERT_TRUE(set_size(80, 24));
  take_all();
  platform::window_size w;
  w.open(p.slave);
  ASSERT_TRUE(w.refresh()) << "asked at the first look";
  EXPECT_EQ(w.columns(), 80);
  EXPECT_EQ(w.rows(), 24);
  ASSERT_TRUE(set_size(100, 30));
  EXPECT_FALSE(w.refresh()) << "nothing made the size stale";
  EXPECT_EQ(w.columns(), 80);
  const struct {
    const char* what;
    void (*stale)(platform::window_size&);
  } cases[] = {
      {"a resize marked", [](platform::window_size&) { platform::mark_resized(); }},
      {"a continue marked", [](platform::window_size&) { platform::mark_continued(); }},
      // Resizes of this terminal are not signalled: each wait asks again.
      {"a wait for keys", [](platform::window_size& s) { s.wait_begins(); }},
  };
  unsigned short cols = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(set_size(cols, 30));
    c.stale(w);
    EXPECT_TRUE(w.refresh());
    EXPECT_EQ(w.columns(), cols);
    EXPECT_EQ(w.rows(), 30);
    EXPECT_FALSE(w.refresh()) << "asked once";
    cols += 10;
  }
  take_all();
}

}  // namespace
