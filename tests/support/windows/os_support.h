// SPDX-License-Identifier: MIT
// The stream tests' helpers over Windows HANDLEs: pipes, input held in a
// temporary file, and child runs of the test program itself.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/windows/handles.h"
#include "tests/support/shared/child_run_number.h"

namespace testing_support {

// What the helpers pass a handle as: a system HANDLE.
using os_handle = HANDLE;

// A pipe whose write end stands in for an output handle.
struct out_pipe {
  HANDLE rd = nullptr, wr = nullptr;
  out_pipe() { ::CreatePipe(&rd, &wr, nullptr, 1 << 20); }
  ~out_pipe() {
    if (rd) ::CloseHandle(rd);
    if (wr) ::CloseHandle(wr);
  }
  // Everything that has reached the pipe so far.
  std::string drain() {
    std::string s;
    char b[4096];
    for (;;) {
      DWORD avail = 0;
      if (!::PeekNamedPipe(rd, nullptr, 0, nullptr, &avail, nullptr) || avail == 0) break;
      DWORD got = 0;
      if (!::ReadFile(rd, b, avail < sizeof b ? avail : sizeof b, &got, nullptr) || got == 0) break;
      s.append(b, got);
    }
    return s;
  }
  // Everything until the last writer has gone.
  std::string drain_to_end() {
    std::string s;
    char b[4096];
    DWORD got;
    while (::ReadFile(rd, b, sizeof b, &got, nullptr) && got > 0) s.append(b, got);
    return s;
  }
};

// A file already holding text, opened for reading from its start: handle 0
// reads text, then end of input. (A file rather than a pipe, which would
// need a reader while it is filled.)
inline HANDLE input_of(const std::string& text) {
  char dir[MAX_PATH], path[MAX_PATH];
  ::GetTempPathA(sizeof dir, dir);
  ::GetTempFileNameA(dir, "avg", 0, path);
  HANDLE f = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  DWORD done;
  if (!text.empty()) ::WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
  ::SetFilePointer(f, 0, nullptr, FILE_BEGIN);
  return f;
}

// What handle h is bound to at start: the process's standard handle.
inline HANDLE standard_handle(int h) {
  return ::GetStdHandle(h == 0 ? STD_INPUT_HANDLE : h == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

inline HANDLE null_output() {
  return ::CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}
inline void close_handle(HANDLE h) { ::CloseHandle(h); }
inline HANDLE handle_now(int h) { return platform::handle_of(h); }

// What a child process left on one handle, and how it ended: its exit
// status (an exception's code, read as an int, when one ended it).
struct child_run {
  std::string bytes;
  int status;
};

// Runs body in a child process with handle h on a pipe, and handle 0 on the
// NUL device unless h is 0; the child ends with status 99 if body returns.
// Windows has no fork: the child is this test program once more, running
// only the current test, told through the environment which of the test's
// child runs is its own and which handle value its pipe has. Up to that
// run, the child goes through the test as the parent did, its earlier
// child runs returning nothing.
template <class F>
child_run in_child(int h, F body) {
  std::string name;
  int mine = child_run_number(&name);
  if (const char* told = std::getenv("AVERAGE_CHILD")) {
    char* rest = nullptr;
    long which = std::strtol(told, &rest, 10);
    if (which != mine) return {"", -1};
    HANDLE pipe = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::strtoull(rest + 1, nullptr, 10)));
    if (h != 0) {
      platform::bind_handle(0, ::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_EXISTING, 0, nullptr));
    }
    platform::bind_handle(h, pipe);
    body();
    ::ExitProcess(99);
  }
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE rd, wr;
  ::CreatePipe(&rd, &wr, &inherit, 1 << 16);
  ::SetHandleInformation(rd, HANDLE_FLAG_INHERIT, 0);
  HANDLE nul = ::CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             &inherit, OPEN_EXISTING, 0, nullptr);
  char exe[MAX_PATH];
  ::GetModuleFileNameA(nullptr, exe, sizeof exe);
  std::string cmd = std::string("\"") + exe + "\" --gtest_filter=" + name;
  std::string told = std::to_string(mine) + ":" +
                     std::to_string(reinterpret_cast<std::uintptr_t>(wr));
  ::SetEnvironmentVariableA("AVERAGE_CHILD", told.c_str());
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = si.hStdOutput = si.hStdError = nul;  // the child's test report goes nowhere
  PROCESS_INFORMATION pi = {};
  BOOL started = ::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &si, &pi);
  ::SetEnvironmentVariableA("AVERAGE_CHILD", nullptr);
  ::CloseHandle(wr);
  ::CloseHandle(nul);
  child_run r{"", -1};
  if (started) {
    char b[4096];
    DWORD got;
    while (::ReadFile(rd, b, sizeof b, &got, nullptr) && got > 0) r.bytes.append(b, got);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    r.status = static_cast<int>(code);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(pi.hThread);
  }
  ::CloseHandle(rd);
  return r;
}

}  // namespace testing_support
