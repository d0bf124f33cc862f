// SPDX-License-Identifier: MIT
// The standard handles on Windows, over the process's standard handles.
#include "platform/handles.h"

#include "platform/windows/handles.h"

#include <windows.h>

#include "platform/windows/console_input.h"

namespace platform {
namespace {

HANDLE handles[3] = {nullptr, nullptr, nullptr};

bool open(int h) { return handles[h] != nullptr && handles[h] != INVALID_HANDLE_VALUE; }

// The pipe's reader has gone: a pipe being closed, broken, or (as wine
// reports a Unix pipe without a reader) no longer connected.
bool reader_gone(DWORD err) {
  return err == ERROR_NO_DATA || err == ERROR_BROKEN_PIPE || err == ERROR_PIPE_NOT_CONNECTED;
}

}  // namespace

void bind_handle(int h, HANDLE to) { handles[h] = to; }

HANDLE handle_of(int h) { return handles[h]; }

void handles_start() {
  // A handle that the starting process left out is null or invalid here and
  // stays closed; unlike descriptor numbers, nothing opened later takes it.
  // A write to a pipe whose reader has gone fails by itself: nothing ends
  // the process for it.
  handles[0] = ::GetStdHandle(STD_INPUT_HANDLE);
  handles[1] = ::GetStdHandle(STD_OUTPUT_HANDLE);
  handles[2] = ::GetStdHandle(STD_ERROR_HANDLE);
}

long handle_read(int h, void* buf, std::size_t n) {
  if (!open(h)) return -1;
  DWORD want = n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(n);
  if (h == 0 && is_console(0)) return console_read_line(handles[0], buf, want);
  DWORD got = 0;
  if (::ReadFile(handles[h], buf, want, &got, nullptr)) return static_cast<long>(got);
  // A pipe whose writer has gone is the end of the input, not a fault.
  return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

std::size_t handle_write(int h, const void* buf, std::size_t n, refusal* why) {
  const char* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  DWORD err = ERROR_INVALID_HANDLE;
  while (open(h) && done < n) {
    std::size_t left = n - done;
    DWORD piece = left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(left);
    DWORD took = 0;
    if (!::WriteFile(handles[h], p + done, piece, &took, nullptr)) {
      err = ::GetLastError();
      break;
    }
    if (took == 0) {
      // A write that takes nothing and says no reason (a full disk seen
      // only by the count).
      err = ERROR_WRITE_FAULT;
      break;
    }
    done += took;
  }
  if (done < n && why) {
    *why = refusal{reader_gone(err) ? refusal::reader_gone : refusal::other, static_cast<int>(err)};
  }
  return done;
}

const char* refusal_text(const refusal& r) {
  // The system's own text, in English where the system has it, without the
  // line end and the full stop its messages carry.
  static char text[256];
  DWORD len = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               static_cast<DWORD>(r.code), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                               text, sizeof text, nullptr);
  if (len == 0) {
    len = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           static_cast<DWORD>(r.code), 0, text, sizeof text, nullptr);
  }
  if (len == 0) {
    static const char kUnknown[] = "Unknown error";
    for (std::size_t i = 0; i < sizeof kUnknown; ++i) text[i] = kUnknown[i];
    return text;
  }
  while (len > 0 && (text[len - 1] == '\n' || text[len - 1] == '\r' || text[len - 1] == ' ' ||
                     text[len - 1] == '.')) {
    --len;
  }
  text[len] = '\0';
  return text;
}

int isatty(int h) {
  // A character device: the console, the NUL device, a serial line.
  return open(h) && (::GetFileType(handles[h]) & ~FILE_TYPE_REMOTE) == FILE_TYPE_CHAR ? 1 : 0;
}

int is_console(int h) {
  DWORD mode;
  return open(h) && ::GetConsoleMode(handles[h], &mode) ? 1 : 0;
}

}  // namespace platform
