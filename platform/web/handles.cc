// SPDX-License-Identifier: MIT
// The standard handles over the host's descriptors.
#include "platform/handles.h"

#include "platform/web/handles.h"

#include <cerrno>
#include <cstring>

#include "platform/web/host.h"

namespace platform {
namespace {

int fds[3] = {0, 1, 2};
// What each handle's descriptor is, asked of the host once (-1: not yet):
// it does not change during the run.
int kinds[3] = {-1, -1, -1};
input_reader route_read = nullptr;
output_shower route_show = nullptr;

int kind_of(int h) {
  if (kinds[h] < 0) kinds[h] = average_host_kind(fds[h]);
  return kinds[h];
}

}  // namespace

void bind_handle(int h, int fd) {
  fds[h] = fd;
  kinds[h] = -1;
}

int handle_fd(int h) { return fds[h]; }

int is_terminal(int h) { return kind_of(h) == host_terminal; }

void handles_route_terminal(input_reader read, output_shower show) {
  route_read = read;
  route_show = show;
}

// Nothing to set up: node already holds a closed standard descriptor with
// the null device before the program starts, and a reader that has gone
// is a refused write there, never a signal.
void handles_start() {}

long handle_read(int h, void* buf, std::size_t n) {
  if (is_terminal(h)) return h == 0 && route_read ? route_read(buf, n) : 0;
  return average_host_read(fds[h], buf, n);
}

std::size_t handle_write(int h, const void* buf, std::size_t n, refusal* why) {
  if (is_terminal(h)) {
    // The terminal takes every byte; before it is set up there is nobody
    // to show them to, and they are taken all the same.
    if (route_show) route_show(buf, n);
    return n;
  }
  int err = 0;
  std::size_t done = average_host_write(fds[h], buf, n, &err);
  if (done < n && why) *why = refusal{err == EPIPE ? refusal::reader_gone : refusal::other, err};
  return done;
}

const char* refusal_text(const refusal& r) { return std::strerror(r.code); }

int isatty(int h) {
  int kind = kind_of(h);
  return kind == host_device || kind == host_terminal ? 1 : 0;
}

}  // namespace platform
