// SPDX-License-Identifier: MIT
// The screen's state at start and its clear, on a screen buffer of a real
// console (the test's own, made when it has none), checked cell by cell.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/screen.h"

namespace {

TEST(ScreenAttribute, TheColoursUnderTheCursorWithoutTheBrightBackground) {
  const struct { WORD under; WORD want; } cases[] = {
      {0x07, 0x07},  // grey on black, what wine's console always reports
      {0x1E, 0x1E},  // yellow on blue
      {0x9F, 0x1F},  // bright white on bright blue: the background's brightness goes
      {0xF0, 0x70},
      {0x80, 0x00},
      {0x4F | COMMON_LVB_UNDERSCORE, 0x4F},  // the cell's line attributes are not colours
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.under);
    EXPECT_EQ(platform::clear_attribute(c.under), c.want);
  }
}

// A screen buffer of 60 by 30 cells, every cell 'x' in green on yellow,
// showing a window of 40 by 10 cells from row 5.
struct buffer {
  HANDLE h = INVALID_HANDLE_VALUE;
  buffer() {
    h = make();
    if (h == INVALID_HANDLE_VALUE) {
      // Without a console of its own (under wine with the handles on
      // pipes, the process holds a console that cannot make buffers): a
      // fresh one, which wine runs without a window.
      ::FreeConsole();
      if (::AllocConsole()) h = make();
    }
  }
  static HANDLE make() {
    return ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  }
  ~buffer() {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
  std::string row(SHORT y, SHORT x0, DWORD n) {
    std::string s(n, '\0');
    DWORD got = 0;
    ::ReadConsoleOutputCharacterA(h, s.data(), n, COORD{x0, y}, &got);
    s.resize(got);
    return s;
  }
  WORD attribute(SHORT x, SHORT y) {
    WORD a = 0;
    DWORD got = 0;
    ::ReadConsoleOutputAttribute(h, &a, 1, COORD{x, y}, &got);
    return a;
  }
};

TEST(ScreenClear, BlanksTheWindowInTheAttributeUnderTheCursorAndHomesTheCursor) {
  buffer b;
  ASSERT_NE(b.h, INVALID_HANDLE_VALUE) << "no console to make a screen buffer on";
  // A buffer wider and taller than its window, so that cells outside the
  // window show what the clear must not touch. (Wine's console without a
  // window keeps the window at the buffer's top-left corner; a real
  // console moves it down too.)
  CONSOLE_SCREEN_BUFFER_INFO info;
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(b.h, &info));
  const SHORT w = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
  const SHORT h = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
  const SHORT bw = static_cast<SHORT>(w + 20), bh = static_cast<SHORT>(h + 20);
  ASSERT_TRUE(::SetConsoleScreenBufferSize(b.h, COORD{bw, bh}));
  SMALL_RECT down = {0, 5, static_cast<SHORT>(w - 1), static_cast<SHORT>(h + 4)};
  ::SetConsoleWindowInfo(b.h, TRUE, &down);
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(b.h, &info));
  const SMALL_RECT window = info.srWindow;
  DWORD done;
  DWORD cells = static_cast<DWORD>(bw) * static_cast<DWORD>(bh);
  ::FillConsoleOutputCharacterA(b.h, 'x', cells, COORD{0, 0}, &done);
  ::FillConsoleOutputAttribute(b.h, 0x2E, cells, COORD{0, 0}, &done);
  // Under the cursor: bright red on bright blue.
  const COORD cursor = {3, static_cast<SHORT>(window.Top + 2)};
  ::FillConsoleOutputAttribute(b.h, 0x9C, 1, cursor, &done);
  ASSERT_TRUE(::SetConsoleCursorPosition(b.h, cursor));

  platform::screen_state s;
  ASSERT_TRUE(platform::screen_state_of(b.h, &s));
  EXPECT_EQ(s.attribute, 0x1C);
  EXPECT_EQ(s.window.Left, window.Left);
  EXPECT_EQ(s.window.Top, window.Top);
  EXPECT_EQ(s.window.Right, window.Right);
  EXPECT_EQ(s.window.Bottom, window.Bottom);

  platform::screen_clear(s);
  const DWORD width = static_cast<DWORD>(window.Right - window.Left + 1);
  const DWORD right = static_cast<DWORD>(bw) - width;
  ASSERT_GT(right, 0u);
  for (SHORT y = 0; y < bh; ++y) {
    SCOPED_TRACE(y);
    bool shown = y >= window.Top && y <= window.Bottom;
    EXPECT_EQ(b.row(y, window.Left, width), std::string(width, shown ? ' ' : 'x'));
    EXPECT_EQ(b.attribute(window.Left, y), shown ? 0x1C : 0x2E);
    EXPECT_EQ(b.attribute(window.Right, y), shown ? 0x1C : 0x2E);
    EXPECT_EQ(b.row(y, static_cast<SHORT>(window.Right + 1), right), std::string(right, 'x'))
        << "right of the window: untouched";
    EXPECT_EQ(b.attribute(static_cast<SHORT>(window.Right + 1), y), 0x2E);
  }
  ASSERT_TRUE(::GetConsoleScreenBufferInfo(b.h, &info));
  EXPECT_EQ(info.dwCursorPosition.X, window.Left);
  EXPECT_EQ(info.dwCursorPosition.Y, window.Top);
}

}  // namespace
