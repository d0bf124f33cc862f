// SPDX-License-Identifier: MIT
// The software extended real against the x87 unit's own instructions, bit
// for bit and flag for flag, with every exception masked, precision control
// 64 bits and rounding to nearest.
#if defined(__x86_64__)

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "xreal/digits.h"
#include "xreal/xreal.h"
#include "tests/support/host.h"
#include "tests/xreal/operands.h"

namespace {

using xr::xorder;
using xr::xreal;
using testing_support::edge_operands;
using testing_support::random_operand;
using testing_support::random_centre;
using testing_support::rng;

// Every exception masked, 64-bit precision, round to nearest; the truncating
// variant for frndint.
constexpr std::uint16_t kMasked = 0x037F, kMaskedChop = 0x0F7F;

// The unit's ten-byte image.
struct tbyte {
  // Ten bytes with no padding, so the memory operands of fldt and fstpt cover exactly what the
  // instructions read and write.
  unsigned char b[10];
};
tbyte to_t(xreal a) {
  tbyte t;
  testing_support::x_to_image(a, t.b);
  return t;
}
xreal from_t(const tbyte& t) { return testing_support::x_from_image(t.b); }

enum class op { add, sub, mul, div };

// a op b on the unit. Loading b, then a, leaves st(0) = a, st(1) = b; each
// reversed-operand form below computes st(1) = st(0) op st(1), pops, and so
// leaves a op b.
xreal unit_binary(op o, xreal a, xreal b, unsigned& flags) {
  // Each case follows one sequence: load the control word, clear the flags left by earlier work,
  // load b and a, operate, store and pop, then read the status word. Ten-byte loads and stores
  // neither round nor raise exceptions, even for denormals and signalling NaNs, so the flags come
  // from the arithmetic instruction alone. The stack is empty again at the end.
  tbyte ta = to_t(a), tb = to_t(b), tr = {};
  std::uint16_t cw = kMasked, sw = 0;
  switch (o) {
    case op::add:
      __asm__ volatile("fldcw %3\n\tfnclex\n\tfldt %4\n\tfldt %2\n\tfaddp\n\tfstpt %0\n\tfnstsw %1"
                       : "=m"(tr), "=m"(sw) : "m"(ta), "m"(cw), "m"(tb));
      break;
    case op::sub:
      // The operand order matters here and in the division: the opposite form would leave b - a.
      // For a = 5 and b = 3 this must give 2, not -2.
      __asm__ volatile("fldcw %3\n\tfnclex\n\tfldt %4\n\tfldt %2\n\tfsubp\n\tfstpt %0\n\tfnstsw %1"
                       : "=m"(tr), "=m"(sw) : "m"(ta), "m"(cw), "m"(tb));
      break;
    case op::mul:
      __asm__ volatile("fldcw %3\n\tfnclex\n\tfldt %4\n\tfldt %2\n\tfmulp\n\tfstpt %0\n\tfnstsw %1"
                       : "=m"(tr), "=m"(sw) : "m"(ta), "m"(cw), "m"(tb));
      break;
    case op::div:
      __asm__ volatile("fldcw %3\n\tfnclex\n\tfldt %4\n\tfldt %2\n\tfdivp\n\tfstpt %0\n\tfnstsw %1"
                       : "=m"(tr), "=m"(sw) : "m"(ta), "m"(cw), "m"(tb));
      break;
  }
  // The low six status bits are the exception flags. The mask drops the stack fault, the summary
  // bit and the condition codes, which the model does not report.
  flags = sw & 0x3Fu;
  return from_t(tr);
}

// The model only ORs bits into flags, so they are cleared first. Callers can therefore pass an
// uninitialised variable, as they can to unit_binary, which assigns it.
xreal model_binary(op o, xreal a, xreal b, unsigned& flags) {
  flags = 0;
  switch (o) {
    case op::add: return xr::x_add(a, b, flags);
    case op::sub: return xr::x_sub(a, b, flags);
    case op::mul: return xr::x_mul(a, b, flags);
    case op::div: return xr::x_div(a, b, flags);
  }
  return {};
}

// Sign and exponent word, then significand, both in hex without padding: one prints as
// 3fff:8000000000000000.
std::string show(xreal a) {
  std::ostringstream s;
  s << std::hex << a.se << ":" << a.sig;
  return s.str();
}

// The order the unit finds with fucompp (quiet) or fcompp (signalling),
// from the condition codes C3, C2, C0.
xorder unit_compare(xreal a, xreal b, bool signalling, unsigned& flags) {
  // Both instructions compare st(0), which is a, with st(1), which is b, and pop the two. They
  // differ on quiet NaNs: fcompp raises invalid for them, fucompp does not.
  tbyte ta = to_t(a), tb = to_t(b);
  std::uint16_t cw = kMasked, sw;
  if (signalling) {
    __asm__ volatile("fldcw %2\n\tfnclex\n\tfldt %3\n\tfldt %1\n\tfcompp\n\tfnstsw %0"
                     : "=m"(sw) : "m"(ta), "m"(cw), "m"(tb));
  } else {
    __asm__ volatile("fldcw %2\n\tfnclex\n\tfldt %3\n\tfldt %1\n\tfucompp\n\tfnstsw %0"
                     : "=m"(sw) : "m"(ta), "m"(cw), "m"(tb));
  }
  flags = sw & 0x3Fu;
  // Packs C3, C2 and C0 (status bits 14, 10 and 8) into one number. C0 alone means st(0) is below
  // st(1), giving 1; C3 alone means equal, giving 4; an unordered pair sets all three, giving 7,
  // which falls to the default.
  unsigned c = ((sw >> 14) & 1) << 2 | ((sw >> 10) & 1) << 1 | ((sw >> 8) & 1);
  switch (c) {
    case 0: return xorder::greater;
    case 1: return xorder::less;
    case 4: return xorder::equal;
    default: return xorder::unordered;
  }
}

// The load is exact, and the rounding to 24 bits happens in fstps. The status word must be read
// after that store, or overflow, underflow and inexact would be missed.
float unit_to_float(xreal a, unsigned& flags) {
  tbyte ta = to_t(a);
  std::uint16_t cw = kMasked, sw;
  float f;
  __asm__ volatile("fldcw %3\n\tfnclex\n\tfldt %2\n\tfstps %0\n\tfnstsw %1"
                   : "=m"(f), "=m"(sw) : "m"(ta), "m"(cw));
  flags = sw & 0x3Fu;
  return f;
}

// Here the load is what converts: flds raises the denormal flag for a denormal single, and invalid
// for a signalling NaN, which it also quiets.
xreal unit_from_float(float f, unsigned& flags) {
  tbyte tr;
  std::uint16_t cw = kMasked, sw;
  __asm__ volatile("fldcw %3\n\tfnclex\n\tflds %2\n\tfstpt %0\n\tfnstsw %1"
                   : "=m"(tr), "=m"(sw) : "m"(f), "m"(cw));
  flags = sw & 0x3Fu;
  return from_t(tr);
}

xreal unit_trunc(xreal a, unsigned& flags) {
  tbyte ta = to_t(a), tr;
  std::uint16_t cw = kMaskedChop, sw;
  __asm__ volatile("fldcw %3\n\tfnclex\n\tfldt %2\n\tfrndint\n\tfstpt %0\n\tfnstsw %1"
                   : "=m"(tr), "=m"(sw) : "m"(ta), "m"(cw));
  flags = sw & 0x3Fu;
  // The control word outlives this function. Left as it is, later long double arithmetic in this
  // thread would truncate instead of rounding to nearest.
  std::uint16_t restore = kMasked;
  __asm__ volatile("fldcw %0" : : "m"(restore));
  return from_t(tr);
}

// Every 16-bit integer fits the 64-bit significand exactly, so neither the rounding mode nor the
// flags matter here.
xreal unit_from_int16(std::int16_t v) {
  tbyte tr;
  __asm__ volatile("filds %1\n\tfstpt %0" : "=m"(tr) : "m"(v));
  return from_t(tr);
}

TEST(ExtendedRealOnTheUnit, TheUnitsOperandOrderIsTheOneAssumed) {
  auto v = [](std::int16_t i) { return xr::x_from_int16(i); };
  unsigned f;
  // Operands whose swapped results differ: 3 - 5 would be -2 and 3 / 6 a half, so a reversed
  // instruction form shows up here.
  EXPECT_TRUE(xr::x_same_bits(unit_binary(op::sub, v(5), v(3), f), v(2)));
  EXPECT_TRUE(xr::x_same_bits(unit_binary(op::div, v(6), v(3), f), v(2)));
  EXPECT_EQ(unit_compare(v(1), v(2), false, f), xorder::less);
}

// Every pair of edge operands, then seeded random pairs, under each of the
// four operations.
TEST(ExtendedRealOnTheUnit, ArithmeticBitForBitWithFlags) {
  const std::vector<xreal> edges = edge_operands(true);
  const struct { op o; const char* name; } ops[] = {
      {op::add, "+"}, {op::sub, "-"}, {op::mul, "*"}, {op::div, "/"}};
  for (const auto& o : ops) {
    int mismatches = 0;
    auto check = [&](xreal a, xreal b) {
      unsigned fu, fm;
      xreal ru = unit_binary(o.o, a, b, fu);
      xreal rm = model_binary(o.o, a, b, fm);
      // The count goes up only on a difference, and only the first five are printed. The check
      // after the loops still reports the total.
      if ((!xr::x_same_bits(ru, rm) || fu != fm) && ++mismatches <= 5) {
        ADD_FAILURE() << show(a) << " " << o.name << " " << show(b) << ": unit " << show(ru)
                      << " flags " << fu << ", model " << show(rm) << " flags " << fm;
      }
    };
    for (xreal a : edges)
      for (xreal b : edges) check(a, b);
    // A fixed seed for each operation keeps failures repeatable while giving each its own
    // sequence. It must not be zero, since xorshift never leaves a zero state.
    rng r{0x5DEECE66Dull + static_cast<unsigned>(o.o)};
    for (int i = 0; i < 300000; ++i) {
      // At least two pairs in three share a centre. Their exponents then mostly lie within 140 of
      // each other, so that sums often overlap instead of one operand vanishing into the sticky
      // bit.
      int ca = random_centre(r), cb = r.below(3) == 0 ? random_centre(r) : ca;
      check(random_operand(r, ca), random_operand(r, cb));
    }
    EXPECT_EQ(mismatches, 0) << o.name;
  }
}

TEST(ExtendedRealOnTheUnit, ComparisonsQuietAndSignalling) {
  std::vector<xreal> v = edge_operands(true);
  rng r{77};
  for (int i = 0; i < 2000; ++i) v.push_back(random_operand(r, 16383));
  int mismatches = 0;
  // The 62 edge operands come first, so the first 80 indices are all visited, and the random ones
  // behind them are sampled with a stride to bound the number of pairs.
  for (std::size_t i = 0; i < v.size(); i += (i < 80 ? 1 : 7)) {
    for (std::size_t j = 0; j < v.size(); j += (j < 80 ? 1 : 5)) {
      for (bool sig : {false, true}) {
        unsigned fu, fm = 0;
        xorder ou = unit_compare(v[i], v[j], sig, fu);
        xorder om = sig ? xr::x_compare_signalling(v[i], v[j], fm)
                        : xr::x_compare_quiet(v[i], v[j], fm);
        if ((ou != om || fu != fm) && ++mismatches <= 5) {
          ADD_FAILURE() << show(v[i]) << " vs " << show(v[j]) << (sig ? " signalling" : " quiet")
                        << ": unit " << static_cast<int>(ou) << "/" << fu << ", model "
                        << static_cast<int>(om) << "/" << fm;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ExtendedRealOnTheUnit, RoundingToSinglePrecisionAndTruncation) {
  std::vector<xreal> v = edge_operands(true);
  rng r{4242};
  for (int i = 0; i < 300000; ++i) {
    // Around the single range's ends and around one, with every tie there.
    static const int centres[] = {16383, 16383 - 126, 16383 - 149, 16383 + 127, 16383 + 40};
    xreal a = random_operand(r, centres[r.below(5)]);
    // A normal single keeps the top 24 of the 64 significand bits, so the low 40 decide the
    // rounding. Setting them to 2^39 makes an exact tie, and to 0 an exact value. For example,
    // 0x8000018000000000 keeps 0x800001 with a tie, and goes to the even 0x800002.
    if (r.below(4) == 0) a.sig = (a.sig & ~0xFFFFFFFFFFull) | (r.below(2) ? 0x8000000000ull : 0);
    v.push_back(a);
  }
  int mismatches = 0;
  for (xreal a : v) {
    unsigned fu, fm = 0;
    float su = unit_to_float(a, fu);
    float sm = xr::x_to_float(a, fm);
    std::uint32_t bu, bm;
    // Compared as bits, because a NaN is unequal to itself and +0 equals -0 as floats.
    std::memcpy(&bu, &su, 4);
    std::memcpy(&bm, &sm, 4);
    if ((bu != bm || fu != fm) && ++mismatches <= 5) {
      ADD_FAILURE() << "to single " << show(a) << ": unit " << std::hex << bu << "/" << fu
                    << ", model " << bm << "/" << fm;
    }
    unsigned tu, tm = 0;
    xreal iu = unit_trunc(a, tu), im = xr::x_trunc(a, tm);
    if ((!xr::x_same_bits(iu, im) || tu != tm) && ++mismatches <= 5) {
      ADD_FAILURE() << "trunc " << show(a) << ": unit " << show(iu) << "/" << tu << ", model "
                    << show(im) << "/" << tm;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ExtendedRealOnTheUnit, WideningFromIntegersAndSinglePrecision) {
  // The counter is an int: a 16-bit one could not pass 32767 to end the loop.
  for (int i = -32768; i <= 32767; ++i) {
    auto v = static_cast<std::int16_t>(i);
    ASSERT_TRUE(xr::x_same_bits(xr::x_from_int16(v), unit_from_int16(v))) << i;
  }
  rng r{99};
  int mismatches = 0;
  // For the first 512 rounds i itself fills the nine sign and exponent bits, over a random
  // fraction; after that all 32 bits are random.
  for (int i = 0; i < 1 << 20; ++i) {
    // Every exponent and class of the single format, including NaNs.
    std::uint32_t bits = i < 512 ? (static_cast<std::uint32_t>(i) << 23) | (r.next() & 0x7FFFFF)
                                 : static_cast<std::uint32_t>(r.next());
    if (i % 7 == 0) bits &= 0x807FFFFFu;  // denormals
    float f;
    std::memcpy(&f, &bits, 4);
    unsigned fu, fm = 0;
    xreal u = unit_from_float(f, fu), m = xr::x_from_float(f, fm);
    if ((!xr::x_same_bits(u, m) || fu != fm) && ++mismatches <= 5) {
      ADD_FAILURE() << std::hex << bits << ": unit " << show(u) << "/" << fu << ", model "
                    << show(m) << "/" << fm;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// The host's long double is the unit's own format here: a copy both ways.
TEST(ExtendedRealOnTheUnit, HostLongDoubleIsACopy) {
  for (xreal a : edge_operands(true)) {
    unsigned f = 0;
    // A copy must leave even signalling NaNs and unsupported encodings unchanged and raise
    // nothing, unlike a conversion.
    EXPECT_TRUE(xr::x_same_bits(testing_support::x_from_host(testing_support::x_to_host(a), f), a));
    EXPECT_EQ(f, 0u);
  }
  long double third = 1.0L / 3;
  unsigned f = 0, g = 0;
  // A third does not fit in 64 bits, so this also compares rounding: both sides must round up to
  // 0xAAAAAAAAAAAAAAAB with exponent 16381.
  xreal t = xr::x_div(xr::kXOne, xr::x_from_int16(3), g);
  EXPECT_TRUE(xr::x_same_bits(testing_support::x_from_host(third, f), t));
}

// The digit step against the unit's own truncation, subtraction and
// product, for 25 steps from mantissas from 1 up to below 10: the largest,
// those with every low bit set, those that run into long strings of 0 or 9,
// and random ones.
TEST(ExtendedRealOnTheUnit, DigitStepsLikeTheUnitsOwn) {
  std::vector<xreal> v = {
      {0x8000000000000000ull, 16383},     {0x9FFFFFFFFFFFFFFFull, 16383 + 3},
      {0xFFFFFFFFFFFFFFFFull, 16383 + 2}, {0xFFFFFFFFFFFFFFFFull, 16383},
      {0x8000000000000001ull, 16383},     {0xCCCCCCCCCCCCCCCDull, 16383 + 2},
      {0x9000000000000001ull, 16383 + 3}, {0x8000000000000007ull, 16383 + 3}};
  rng r{5};
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t sig = r.next() | (1ull << 63);
    // Clearing low bits leaves few fraction bits, and each multiplication by ten uses up one. 1.5
    // gives the digits 1 and 5, then zeros.
    if (i % 3 == 0) sig &= ~0ull << r.below(60);  // exact after a few steps
    v.push_back({sig, static_cast<std::uint16_t>(16383 + r.below(4))});
  }
  int mismatches = 0;
  for (xreal m : v) {
    unsigned f = 0;
    // Exponents up to 16386 reach just below 16, and a value from ten up has no single leading
    // digit, so it is skipped.
    if (!xr::x_less(m, xr::kXTen, f)) continue;
    xr::xdigits d = xr::x_digits_of(m);
    xreal um = m;
    for (int k = 0; k < 25; ++k) {
      unsigned fl = 0;
      xreal t = unit_trunc(um, fl);
      // Shifting by 63 less the exponent leaves the integer: 9 is 0x9000000000000000 with exponent
      // 3, and a shift by 60 gives 9. Zero is taken apart because its exponent field of 0 would
      // make the shift far wider than the word.
      unsigned ud = static_cast<unsigned>(t.sig == 0 ? 0 : t.sig >> (63 - (t.se - 16383)));
      // Subtracting the integer part is exact, but the product may round to 64 bits. That rounding
      // carries into later digits, so the model has to reproduce it.
      um = unit_binary(op::mul, unit_binary(op::sub, um, t, fl), xr::kXTen, fl);
      unsigned md = xr::x_digit_step(d);
      // Read after the step, since um already holds the remainder times ten.
      xreal mm = xr::x_digits_value(d);
      if ((ud != md || !xr::x_same_bits(um, mm)) && ++mismatches <= 5) {
        ADD_FAILURE() << show(m) << " step " << k << ": unit " << ud << " " << show(um)
                      << ", model " << md << " " << show(mm);
        // Both sides carry their state forward, so steps after a divergence would tell nothing new
        // about this mantissa.
        break;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace

#endif  // __x86_64__
