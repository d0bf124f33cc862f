// SPDX-License-Identifier: MIT
// The console's input modes and control events, on the console input of a
// real console (run on a terminal: under wine, only a console on one takes
// input records written to it): the modes read back while the program
// reads and after its run ends, Ctrl-C and Ctrl-Break given to the control
// handler as the console would, and keys as recorded input records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "platform/process.h"
#include "platform/windows/console_input.h"
#include "os_support.h"

namespace {

using platform::console_key;
using platform::control_course;

constexpr DWORD kLineBits = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
// The mode a console may start with: its line input, with the terminal-input
// mode on (as a terminal program may leave it) and insert mode.
constexpr DWORD kStart = kLineBits | ENABLE_INSERT_MODE | ENABLE_EXTENDED_FLAGS |
                         ENABLE_VIRTUAL_TERMINAL_INPUT;

HANDLE open_console(const wchar_t* name) {
  return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
}

// The console's modes as they stand, read back through handles of their
// own (so they show what the console holds, whoever changed it).
struct console_modes {
  DWORD in = 0, out = 0;
  bool operator==(const console_modes&) const = default;
};
console_modes modes_now() {
  console_modes m;
  HANDLE in = open_console(L"CONIN$"), out = open_console(L"CONOUT$");
  ::GetConsoleMode(in, &m.in);
  ::GetConsoleMode(out, &m.out);
  ::CloseHandle(in);
  ::CloseHandle(out);
  return m;
}

INPUT_RECORD key(WORD vk, WCHAR ch, DWORD mods = 0) {
  INPUT_RECORD r = {};
  r.EventType = KEY_EVENT;
  r.Event.KeyEvent.bKeyDown = TRUE;
  r.Event.KeyEvent.wRepeatCount = 1;
  r.Event.KeyEvent.wVirtualKeyCode = vk;
  r.Event.KeyEvent.uChar.UnicodeChar = ch;
  r.Event.KeyEvent.dwControlKeyState = mods;
  return r;
}

class ConsoleInput : public ::testing::Test {
 protected:
  void SetUp() override {
    in = open_console(L"CONIN$");
    ASSERT_NE(in, INVALID_HANDLE_VALUE) << "no console";
    before = modes_now();
    ASSERT_TRUE(::SetConsoleMode(in, kStart));
    ::FlushConsoleInputBuffer(in);
  }
  void TearDown() override {
    ::SetConsoleMode(in, before.in);
    ::FlushConsoleInputBuffer(in);
    ::CloseHandle(in);
  }
  DWORD mode() {
    return modes_now().in;
  }
  // Waits until the key wait has put the console in its own mode.
  bool key_wait_reached() {
    for (int i = 0; i < 500; ++i) {
      if ((mode() & kLineBits) == 0) return true;
      ::Sleep(10);
    }
    return false;
  }
  void put(const INPUT_RECORD& r) {
    DWORD n = 0;
    ASSERT_TRUE(::WriteConsoleInputW(in, &r, 1, &n));
  }
  HANDLE in = INVALID_HANDLE_VALUE;
  console_modes before;
};

// The key wait on a thread of its own; a test that fails while it waits
// lets it go with a key of its own.
struct key_wait {
  HANDLE in;
  console_key k{};
  std::thread t{[this] { k = platform::console_input_key(); }};
  console_key result() {
    t.join();
    return k;
  }
  ~key_wait() {
    if (!t.joinable()) return;
    INPUT_RECORD r = key('X', L'x');
    DWORD n;
    ::WriteConsoleInputW(in, &r, 1, &n);
    t.join();
  }
};

TEST_F(ConsoleInput, WhatEachControlEventIsWhereItArrives) {
  const struct {
    const char* name;
    DWORD event;
    bool key_wait;
    control_course course;
  } cases[] = {
      {"Ctrl-C at a number prompt", CTRL_C_EVENT, false, control_course::end},
      {"Ctrl-Break at a number prompt", CTRL_BREAK_EVENT, false, control_course::end},
      {"Ctrl-C in the key wait: the key", CTRL_C_EVENT, true, control_course::key},
      {"Ctrl-Break in the key wait", CTRL_BREAK_EVENT, true, control_course::end},
      {"the window closed in the key wait", CTRL_CLOSE_EVENT, true, control_course::end},
      {"a logoff", CTRL_LOGOFF_EVENT, false, control_course::end},
      {"a shutdown in the key wait", CTRL_SHUTDOWN_EVENT, true, control_course::end},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::control_course_of(c.event, c.key_wait), c.course);
  }
}

TEST_F(ConsoleInput, TheLineModeTurnsTheTerminalInputOffAndTheStartModeComesBack) {
  ASSERT_EQ(mode() & ENABLE_VIRTUAL_TERMINAL_INPUT, ENABLE_VIRTUAL_TERMINAL_INPUT)
      << "the console does not keep the terminal-input mode";
  ASSERT_TRUE(platform::console_input_start(in));
  EXPECT_EQ(mode(), kStart & ~ENABLE_VIRTUAL_TERMINAL_INPUT);
  platform::console_input_restore();
  EXPECT_EQ(mode(), kStart);
}

TEST_F(ConsoleInput, AtANumberPromptCtrlCAndCtrlBreakLeaveTheRunToTheConsolesEnd) {
  for (DWORD event : {DWORD{CTRL_C_EVENT}, DWORD{CTRL_BREAK_EVENT}}) {
    SCOPED_TRACE(event);
    ASSERT_TRUE(platform::console_input_start(in));
    ASSERT_NE(mode(), kStart);
    EXPECT_FALSE(platform::console_control(event)) << "the console's default handler ends the run";
    EXPECT_EQ(mode(), kStart) << "given back first";
  }
}

TEST_F(ConsoleInput, InTheKeyWaitEchoIsOffAndCtrlCAsAnEventIsTheKey3) {
  ASSERT_TRUE(platform::console_input_start(in));
  const DWORD line = mode();
  key_wait wait{in};
  ASSERT_TRUE(key_wait_reached()) << "the wait never left the line mode";
  EXPECT_EQ(mode(), line & ~kLineBits) << "no echo, no line, no processed input; the rest kept";
  ASSERT_TRUE(platform::console_control(CTRL_C_EVENT));
  console_key k = wait.result();
  EXPECT_EQ(k.kind, console_key::character);
  EXPECT_EQ(k.byte, 3);
  EXPECT_EQ(mode(), line) << "the line mode is back after the wait";
}

TEST_F(ConsoleInput, InTheKeyWaitCtrlBreakEndsTheRunAndItsRecordIsNoKey) {
  ASSERT_TRUE(platform::console_input_start(in));
  key_wait wait{in};
  ASSERT_TRUE(key_wait_reached());
  put(key(VK_CANCEL, 0, LEFT_CTRL_PRESSED));
  EXPECT_FALSE(platform::console_control(CTRL_BREAK_EVENT));
  EXPECT_EQ(mode(), kStart) << "given back for the console's end";
  // The run would end here; a key lets the wait go.
  put(key('Q', L'q'));
  console_key k = wait.result();
  EXPECT_EQ(k.kind, console_key::character);
  EXPECT_EQ(k.byte, 'q') << "the Ctrl-Break record was passed over";
}

TEST_F(ConsoleInput, TheKeyWaitTakesRecordedKeysAndEndsWithTheConsolesInput) {
  ASSERT_TRUE(platform::console_input_start(in));
  put(key(VK_SHIFT, 0, SHIFT_PRESSED));
  put(key('C', 3, LEFT_CTRL_PRESSED));  // Ctrl-C as a real console's record
  console_key k = platform::console_input_key();
  EXPECT_EQ(k.kind, console_key::character);
  EXPECT_EQ(k.byte, 3);

  // The console's input gone (its handle closed) before the key is
  // awaited: the wait ends at once, with the end of input.
  HANDLE own = open_console(L"CONIN$");
  ASSERT_TRUE(platform::console_input_start(own));
  ::CloseHandle(own);
  k = platform::console_input_key();
  EXPECT_EQ(k.kind, console_key::ended);
}

// The console's modes after the run ends each way, run in a child process
// on the same console.
BOOL WINAPI swallow(DWORD) { return TRUE; }

TEST_F(ConsoleInput, TheModesAreAsTheyWereAfterTheRunEndsEveryWay) {
  const console_modes start = modes_now();
  // The child's Ctrl-C event reaches every process on the console: this one
  // lets it pass (the child, running this test again, must not).
  const bool parent = std::getenv("AVERAGE_CHILD") == nullptr;
  if (parent) ::SetConsoleCtrlHandler(swallow, TRUE);
  const struct {
    const char* name;
    void (*end)();
  } ways[] = {
      {"the normal end", [] { platform::_exit(5); }},
      {"the fault course", [] { platform::end_by_fault(); }},
      {"an unhandled fault", [] { ::RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr); }},
      {"Ctrl-C at a number prompt", [] {
         ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
         ::Sleep(10000);
         ::ExitProcess(98);  // the event never ended the run
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.name);
    testing_support::child_run r = testing_support::in_child(1, [&] {
      if (!platform::console_input_start(open_console(L"CONIN$"))) ::ExitProcess(97);
      w.end();
    });
    EXPECT_NE(r.status, 97) << "no console in the child";
    EXPECT_NE(r.status, 98);
    EXPECT_NE(r.status, 99);
    EXPECT_EQ(modes_now(), start) << "status " << r.status;
  }
  if (parent) ::SetConsoleCtrlHandler(swallow, FALSE);
}

}  // namespace
