// SPDX-License-Identifier: MIT
// The program's own standard streams over handles 0, 1 and 2.
//
// Trouble is reported only through the state bits, which are set where the
// read or write happens and never cleared; a failed stream ignores later
// work.
#pragma once

#include <cstdint>
#include <cstring>

#include "console/filebuf.h"
#include "console/real_format.h"
#include "xreal/value.h"

namespace console {

class ostream;

class ios {
 public:
  // State bits.
  static constexpr std::uint16_t goodbit = 0x00;
  static constexpr std::uint16_t eofbit = 0x01;
  static constexpr std::uint16_t failbit = 0x02;
  static constexpr std::uint16_t badbit = 0x04;
  static constexpr std::uint16_t hardfail = 0x80;
  static constexpr std::uint16_t failmask = failbit | badbit | hardfail;

  // Format flags.
  static constexpr std::uint32_t skipws = 0x0001;
  static constexpr std::uint32_t left = 0x0002;
  static constexpr std::uint32_t right = 0x0004;
  static constexpr std::uint32_t internal = 0x0008;
  static constexpr std::uint32_t dec = 0x0010;
  static constexpr std::uint32_t oct = 0x0020;
  static constexpr std::uint32_t hex = 0x0040;
  static constexpr std::uint32_t showpoint = 0x0100;   // all decimals
  static constexpr std::uint32_t uppercase = 0x0200;   // capital exponent
  static constexpr std::uint32_t showpos = 0x0400;     // plus sign
  static constexpr std::uint32_t scientific = 0x0800;
  static constexpr std::uint32_t fixed = 0x1000;
  static constexpr std::uint32_t unitbuf = 0x2000;

  static constexpr std::uint32_t adjustfield = 0x000E;
  static constexpr std::uint32_t basefield = 0x0070;
  static constexpr std::uint32_t floatfield = 0x1800;

  filebuf* bp = nullptr;
  ostream* x_tie = nullptr;
  std::uint16_t state = 0;
  std::uint32_t x_flags = 0;
  std::int16_t x_precision = 0;
  std::int16_t x_width = 0;
  std::uint16_t x_fill = 0x20;

  // Attaches the stream to b with the starting format state: no state bit,
  // skip white space, precision 0, width 0, fill space, no tie.
  void init(filebuf* b);

  // Adds flags f. Result: the flags before.
  std::uint32_t setf(std::uint32_t f) {
    std::uint32_t old = x_flags;
    x_flags |= f;
    return old;
  }

  // Ties the stream to s (or to none), flushing the stream tied before.
  // Result: the previous tie.
  ostream* tie(ostream* s);

  void setstate(std::uint16_t bits) { state = static_cast<std::uint16_t>(state | bits); }
  bool failed() const { return (state & failmask) != 0; }
};

class ostream : public ios {
 public:
  // A text as it is. Every prompt takes the first branch: no width, no
  // tie, nothing failed, so the bytes go straight into the buffer (a
  // literal's length is known where it is written).
  ostream& operator<<(const char* text) {
    if (x_width == 0 && !x_tie && state == goodbit && text) {
      put(text, static_cast<long>(std::strlen(text)));
      do_osfx();
    } else {
      outstr(text, nullptr);
    }
    return *this;
  }
  ostream& operator<<(float x);
  ostream& operator<<(xr::xreal x);  // an extended real

  // Writes prefix and text (either may be null) as one field padded to
  // x_width with x_fill: before the field by default, between the two with
  // the internal-adjust flag, after it with the left-adjust flag. x_width
  // serves this one insertion. A refused write sets badbit and ends it.
  void outstr(const char* text, const char* prefix);

  // Writes all pending output of the buffer; badbit when it was refused.
  // Inline, since every read flushes the tie and there is mostly nothing
  // pending.
  ostream& flush() {
    if (bp && bp->pending() > 0) write_pending();
    return *this;
  }

  // Insertion prefix: false when the stream is failed; flushes the tie.
  bool do_opfx();
  // Insertion suffix: flushes a unit-buffered stream that is not failed.
  void do_osfx() {
    if ((x_flags & unitbuf) && !failed()) flush();
  }

 private:
  void write_pending();
  void pad(long count);
  // Stores n bytes (none when n is 0); badbit when the buffer refused one.
  void put(const char* s, long n) {
    if (bp->sputn(s, n) != n) setstate(badbit);
  }
};

// What a real-number insertion writes under the given flags and precision:
// the fixed-notation flag wins over the scientific one, and a precision
// that is not above 0 means 6 decimals.
real_style real_style_of(std::uint32_t flags, std::int16_t precision);

class istream : public ios {
 public:
  // Reads a whole number: optional sign; octal when led by 0, hexadecimal
  // by 0x or 0X, unless a base flag decides; digits gathered in 32 bits,
  // wrapping. The 16-bit form keeps the low 16 bits. On failure the target
  // keeps its value and the state bits say why.
  istream& operator>>(std::int16_t& target);
  istream& operator>>(std::int32_t& target);

  // Input prefix: nonzero when the read may go on. Refuses at once when any
  // state bit is set; else flushes the tie (on every read) and skips white
  // space when the stream asks for it.
  int ipfx(int need);

  // Consumes HT, LF, VT, FF, CR and space; eofbit|failbit when input ends.
  void eatwhite();

 private:
  // Result: true when a number was read and stored in target.
  bool read_long(std::int32_t& target);
  // read_long after the tie's flush, for whatever the buffered bytes alone
  // do not settle.
  bool read_general(std::int32_t& target);
  // The prefix step's white-space skip (when the stream asks for it).
  // Result: nonzero when the read may go on.
  int skip_leading_white();
};

class istream_withassign : public istream {
 public:
  istream_withassign& operator=(filebuf* b) {
    init(b);
    return *this;
  }
};

class ostream_withassign : public ostream {
 public:
  ostream_withassign& operator=(filebuf* b) {
    init(b);
    return *this;
  }
};

extern istream_withassign cin;
extern ostream_withassign cout;
extern ostream_withassign cerr;
extern ostream_withassign clog;

// Creates the three buffers, attaches and ties the four streams. Result:
// false when the buffers could not be had (nothing is then set up).
bool setup();

// The end-of-run clean-up: flushes clog, cerr and cout and takes them down,
// then Iostream_delete writes out and releases the three buffers.
void cleanup();
void Iostream_delete();

// The normal exit path: the clean-up, a one-line notice on handle 2 when
// output meant for handle 1 was lost (other than to a reader that has gone),
// then the end of the process with the low 8 bits of status.
[[noreturn]] void exit(int status);

}  // namespace console
