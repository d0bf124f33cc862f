// SPDX-License-Identifier: MIT
// Output to the streams: insertion, padding to the field width, flushing.
#include <cstring>

#include "console/streams.h"

namespace console {

void ios::init(filebuf* b) {
  bp = b;
  x_tie = nullptr;
  state = goodbit;
  x_flags = skipws;
  x_precision = 0;
  x_width = 0;
  x_fill = 0x20;
}

ostream* ios::tie(ostream* s) {
  ostream* old = x_tie;
  if (old) old->flush();
  x_tie = s;
  return old;
}

void ostream::write_pending() {
  if (bp->sync() != 0) setstate(badbit);
}

bool ostream::do_opfx() {
  if (failed()) return false;
  if (x_tie) x_tie->flush();
  return true;
}

void ostream::do_osfx() {
  if ((x_flags & unitbuf) && !failed()) flush();
}

// A run of fill characters; stops at the first one the handle refuses.
void ostream::pad(long count) {
  int c = x_fill & 0xFF;
  for (long i = 0; i < count; ++i) {
    if (bp->sputc(c) == filebuf::eof) {
      setstate(badbit);
      return;
    }
  }
}

void ostream::put(const char* s, long n) {
  if (bp->sputn(s, n) != n) setstate(badbit);
}

void ostream::outstr(const char* text, const char* prefix) {
  if (!do_opfx()) return;  // x_width is kept for a later insertion
  if (x_width == 0 && !prefix) {
    // Every prompt: no field to pad, nothing before the text.
    if (text && *text) put(text, static_cast<long>(std::strlen(text)));
    do_osfx();
    return;
  }
  long plen = prefix ? static_cast<long>(std::strlen(prefix)) : 0;
  long tlen = text ? static_cast<long>(std::strlen(text)) : 0;
  long fill = x_width - plen - tlen;
  x_width = 0;
  if (fill < 0) fill = 0;
  bool padded = false;
  if (!(x_flags & (left | internal))) {
    pad(fill);
    padded = true;
  }
  if (!failed() && plen > 0) put(prefix, plen);
  if (!failed() && (x_flags & internal) && !padded) {
    pad(fill);
    padded = true;
  }
  if (!failed() && tlen > 0) put(text, tlen);
  if (!failed() && (x_flags & left) && !padded) pad(fill);
  do_osfx();
}

}  // namespace console
