// SPDX-License-Identifier: MIT
// The standard streams' set-up, and the end of the program that takes them down.
#include "console/streams.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "console/handle_io.h"
#include "platform/handles.h"
#include "platform/process.h"

namespace console {

istream_withassign cin;
ostream_withassign cout;
ostream_withassign cerr;
ostream_withassign clog;

namespace {

filebuf* bufs[3];

// One buffer of handle h: the object and its 512-byte block in one piece
// from the heap, taken with malloc since the program is built without
// exceptions. Result: null when memory ran out (nothing is then kept).
filebuf* make_buffer(int h) {
  void* piece = std::malloc(sizeof(filebuf) + filebuf::kBlock);
  if (!piece) return nullptr;
  char* block = static_cast<char*>(piece) + sizeof(filebuf);
  return new (piece) filebuf(h, block);
}

void release(filebuf*& b) {
  if (!b) return;
  b->~filebuf();
  std::free(b);
  b = nullptr;
}

// Takes a stream down: it keeps no buffer, so nothing can reach it later.
void take_down(ios& s) {
  s.bp = nullptr;
  s.x_tie = nullptr;
}

}  // namespace

bool setup() {
  handles_reset();
  for (int h = 0; h < 3; ++h) {
    bufs[h] = make_buffer(h);
    if (!bufs[h]) {
      for (int k = 0; k < h; ++k) release(bufs[k]);
      return false;
    }
  }
  cin = bufs[0];
  cout = bufs[1];
  clog = bufs[2];
  cerr = bufs[2];
  cin.tie(&cout);
  clog.tie(&cout);
  cerr.tie(&cout);
  cerr.setf(ios::unitbuf);
  if (platform::isatty(1)) cout.setf(ios::unitbuf);
  return true;
}

void Iostream_delete() {
  for (int h = 0; h < 3; ++h) {
    if (bufs[h]) bufs[h]->sync();  // input still waiting in block 0 is dropped
    release(bufs[h]);
  }
}

void cleanup() {
  ostream* outs[] = {&clog, &cerr, &cout};
  for (ostream* s : outs) {
    if (s->bp) s->flush();
    take_down(*s);
  }
  take_down(cin);
  Iostream_delete();
}

void exit(int status) {
  cleanup();
  // A reader that has gone chose to stop reading, as "| head" does; any
  // other refusal means the user's output is silently missing.
  platform::refusal r = write_error(1);
  if (r.kind == platform::refusal::other) {
    static const char kHead[] = "average: output lost: ";
    const char* why = platform::refusal_text(r);
    _write(2, kHead, sizeof kHead - 1);
    _write(2, why, static_cast<int>(std::strlen(why)));
    _write(2, "\n", 1);
  }
  platform::_exit(status);
}

}  // namespace console
