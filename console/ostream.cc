// SPDX-License-Identifier: MIT
// Output to the streams: insertion, padding to the field width, flushing,
// and the real-number inserters over the format.
#include <cstring>

#include "console/real_format.h"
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

void ostream::outstr(const char* text, const char* prefix) {
  if (!do_opfx()) return;  // x_width is kept for a later insertion
  if (x_width == 0 && !prefix) {
    // No field to pad, nothing before the text: a tied stream's text (a
    // prompt into cout comes the inline way).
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

real_style real_style_of(std::uint32_t flags, std::int16_t precision) {
  real_style s;
  if (flags & ios::fixed) s.notation = real_notation::fixed;
  else if (flags & ios::scientific) s.notation = real_notation::scientific;
  s.decimals = precision > 0 ? precision : 6;
  s.all_decimals = (flags & ios::showpoint) != 0;
  s.plus = (flags & ios::showpos) != 0;
  s.capital = (flags & ios::uppercase) != 0;
  return s;
}

namespace {

// A text longer than the usual area (a caller's large precision, or the
// fixed form of a huge value) gets an area sized for the longest text, kept
// out of the common path's frame.
[[gnu::noinline]] void insert_long(ostream& s, xr::xreal x, const real_style& style) {
  char area[kRealAreaMax];
  const char* prefix;
  real_text(x, style, area, kRealAreaMax, &prefix);
  s.outstr(area, prefix);
}

// The real number's text and sign, handed to the padding step as one field.
void insert(ostream& s, xr::xreal x) {
  real_style style = real_style_of(s.x_flags, s.x_precision);
  if (real_text_bound(x, style.decimals) > kRealArea) {
    insert_long(s, x, style);
    return;
  }
  char area[kRealArea];
  const char* prefix;
  real_text(x, style, area, kRealArea, &prefix);
  s.outstr(area, prefix);
}

}  // namespace

ostream& ostream::operator<<(xr::xreal x) {
  insert(*this, x);
  return *this;
}

// Widened exactly; every text of a single-precision value under the
// dialogue's precision fits the usual area.
ostream& ostream::operator<<(float x) {
  insert(*this, xr::x_from_float(x));
  return *this;
}

}  // namespace console
