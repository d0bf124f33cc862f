// SPDX-License-Identifier: MIT
// The standard handles over the host's descriptors.
#include "platform/handles.h"

#include "platform/web/handles.h"

#include "platform/console_route.h"

#include <cerrno>
#include <cstring>

#include "platform/web/host.h"

namespace platform {
namespace {

// The three handles for the run: each one's descriptor, and what that is,
// asked of the host once (-1: not yet), since it does not change; whether
// the host has its values yet; and the terminal's route.
struct handle_table {
  int fd[3] = {0, 1, 2};
  int kind[3] = {-1, -1, -1};
  bool host_told = false;
  console_route* route = nullptr;
};
handle_table handles;

// The first question of a run to the host, whatever asks it, is what a
// handle is: the host learns its values just before.
int kind_of(int h) {
  if (!handles.host_told) {
    host_hand_values();
    handles.host_told = true;
  }
  if (handles.kind[h] < 0) handles.kind[h] = average_host_kind(handles.fd[h]);
  return handles.kind[h];
}

}  // namespace

void bind_handle(int h, int fd) {
  handles.fd[h] = fd;
  handles.kind[h] = -1;
}

int handle_fd(int h) { return handles.fd[h]; }

int is_terminal(int h) { return kind_of(h) == host_terminal; }

void handles_route(console_route* r) { handles.route = r; }

// Nothing to set up: node already holds a closed standard descriptor with
// the null device before the program starts, and a reader that has gone
// is a refused write there, never a signal.
void handles_start() {}

long handle_read(int h, void* buf, std::size_t n) {
  if (is_terminal(h)) {
    console_route* r = handles.route;
    return h == 0 && r && r->takes_input(handles.fd[0]) ? r->read_line(buf, n) : 0;
  }
  return average_host_read(handles.fd[h], buf, n);
}

std::size_t handle_write(int h, const void* buf, std::size_t n, refusal* why) {
  if (is_terminal(h)) {
    // The terminal takes every byte; before it is set up there is nobody
    // to show them to, and they are taken all the same.
    if (handles.route) handles.route->wrote(handles.fd[h], buf, n);
    return n;
  }
  int err = 0;
  std::size_t done = average_host_write(handles.fd[h], buf, n, &err);
  if (done < n && why) *why = refusal{err == EPIPE ? refusal::reader_gone : refusal::other, err};
  return done;
}

const char* refusal_text(const refusal& r) { return std::strerror(r.code); }

int isatty(int h) {
  int kind = kind_of(h);
  return kind == host_device || kind == host_terminal ? 1 : 0;
}

}  // namespace platform
