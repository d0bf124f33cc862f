// SPDX-License-Identifier: MIT
// A terminal for the layer's tests: a recorded exchange replayed on a
// clock of its own. What the user sends (bytes, a resize, a stop and
// continue, the console's interrupt) comes at chosen times; the clock
// moves only when the layer waits, straight to the next arrival or to the
// deadline, so no test sleeps and every run is the same. Every write is
// kept, one string each, to show how the echo was gathered.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "terminal/port.h"
#include "tests/terminal/ansi_caps.h"

namespace testing_support {

// One arrival at time `at` (milliseconds): bytes, or an event.
struct arrival {
  long at;
  std::string bytes;
  int width = 0;            // a resize to this width
  bool continued = false;   // a stop and continue
  bool interrupted = false; // the console's own interrupt
  int height = 0;           // a resize to this height
};
inline arrival at(long t, std::string bytes) { return {t, std::move(bytes)}; }
inline arrival resize_at(long t, int width, int height = 0) {
  return {t, "", width, false, false, height};
}
inline arrival continue_at(long t) { return {t, "", 0, true}; }
inline arrival interrupt_at(long t) { return {t, "", 0, false, true}; }

class recorded_port final : public terminal::terminal_port {
 public:
  recorded_port(std::vector<arrival> script, int width, terminal::line_caps c = full_caps())
      : script_(std::move(script)), caps_(c) {
    window.width = width;
    window.wraps = c.wraps;
    window.late_wrap = c.late_wrap;
    window.height = 24;
  }

  long now() override { return clock_; }

  long arrived(unsigned char* buf, std::size_t n, long deadline, bool wake) override {
    for (;;) {
      mark_due();
      if (wake && marked()) return kWoken;
      if (next_ < script_.size() && script_[next_].at <= clock_) {
        const std::string& b = script_[next_].bytes;
        std::size_t k = std::min(n, b.size() - offset_);
        std::memcpy(buf, b.data() + offset_, k);
        offset_ += k;
        if (offset_ == b.size()) ++next_, offset_ = 0;
        return static_cast<long>(k);
      }
      bool forever = deadline == kForever;
      if (!forever && deadline <= clock_) return 0;
      if (next_ == script_.size()) {
        if (forever) return kEnded;
        clock_ = deadline;
        return 0;
      }
      long t = script_[next_].at;
      if (!forever && deadline < t) {
        clock_ = deadline;
        return 0;
      }
      clock_ = t;
    }
  }

  terminal::port_events take_events() override {
    mark_due();
    terminal::port_events e = marks_;
    marks_ = {};
    return e;
  }

  void write(const char* s, std::size_t n) override { writes.emplace_back(s, n); }
  terminal::geometry size() override { return window; }
  const terminal::line_caps& caps() override { return caps_; }
  terminal::edit_chars chars() override { return editing; }

  // Every write, one string each; and all of them joined.
  std::vector<std::string> writes;
  std::string written() const {
    std::string all;
    for (const std::string& w : writes) all += w;
    return all;
  }
  terminal::edit_chars editing;  // the terminal's editing characters, a browser's by default
  terminal::geometry window;     // as it is now: a resize arrival sets its width

 private:
  bool marked() const { return marks_.resized || marks_.continued || marks_.interrupted; }

  // Events whose time has come are marked (their bytes, none, skipped).
  void mark_due() {
    while (next_ < script_.size() && script_[next_].at <= clock_ && script_[next_].bytes.empty()) {
      const arrival& a = script_[next_++];
      if (a.width) window.width = a.width;
      if (a.height) window.height = a.height;
      marks_.resized |= a.width || a.height;
      marks_.continued |= a.continued;
      marks_.interrupted |= a.interrupted;
    }
  }

  std::vector<arrival> script_;
  std::size_t next_ = 0, offset_ = 0;
  long clock_ = 0;
  terminal::line_caps caps_;
  terminal::port_events marks_;
};

}  // namespace testing_support
