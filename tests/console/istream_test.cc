// SPDX-License-Identifier: MIT
// The whole-number grammar of cin, read from real pipes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/handle_io.h"
#include "os_support.h"
#include "tests/support/streams.h"

using console::cin;
using console::cout;
using console::ios;
using testing_support::streams;

namespace {

constexpr int kEnd = -1;           // the next character is the end of input
constexpr std::int16_t kUntouched = 1234;

struct int_case {
  const char* typed;
  std::size_t len;                 // 0: strlen(typed)
  std::uint32_t flags;             // base flags added to cin
  std::int16_t value;
  std::uint16_t state;
  int next;                        // first unread character
};

std::string text_of(const int_case& c) {
  return std::string(c.typed, c.len ? c.len : std::strlen(c.typed));
}

const int_case kIntCases[] = {
    {"012\n", 0, 0, 10, 0, '\n'},
    {"0x1F ", 0, 0, 31, 0, ' '},
    {"0X1f", 0, 0, 31, 0, kEnd},
    {"-0x10", 0, 0, -16, 0, kEnd},
    {"+7", 0, 0, 7, 0, kEnd},
    {"-012", 0, 0, -10, 0, kEnd},
    {"0", 0, 0, 0, 0, kEnd},
    {"0\n", 0, 0, 0, 0, '\n'},
    {"09", 0, 0, 0, 0, '9'},
    {"08", 0, 0, 0, 0, '8'},
    {"0x\n", 0, 0, kUntouched, ios::failbit, '\n'},
    {"0x", 0, 0, kUntouched, ios::eofbit | ios::badbit, kEnd},
    {"-0xg", 0, 0, kUntouched, ios::failbit, 'g'},
    {"70000", 0, 0, 4464, 0, kEnd},
    {"65535", 0, 0, -1, 0, kEnd},
    {"32768", 0, 0, -32768, 0, kEnd},
    {"-32769", 0, 0, 32767, 0, kEnd},
    {"4294967297", 0, 0, 1, 0, kEnd},
    {"12abc", 0, 0, 12, 0, 'a'},
    {"abc", 0, 0, kUntouched, ios::failbit, 'a'},
    {"- 5", 0, 0, kUntouched, ios::failbit, ' '},
    {"--5", 0, 0, kUntouched, ios::failbit, '-'},
    {"-", 0, 0, kUntouched, ios::eofbit | ios::failbit, kEnd},
    {"", 0, 0, kUntouched, ios::eofbit | ios::failbit, kEnd},
    {" \t\n\v\f\r\n  42\n", 0, 0, 42, 0, '\n'},
    {"\r\n7\r\n", 0, 0, 7, 0, '\n'},
    {"12\x1A 99\n", 0, 0, 12, 0, kEnd},        // Ctrl-Z mid-line ends the input
    {"12\x1A 99\r\n", 0, 0, 12, 0, kEnd},      // and a CR after it changes nothing
    {"\x1A" "5", 0, 0, kUntouched, ios::eofbit | ios::failbit, kEnd},
    {"\xFF" "1", 0, 0, kUntouched, ios::failbit, 0xFF},
    {"\0" "1", 2, 0, kUntouched, ios::failbit, 0},
    // Base flags decide instead of the number's own first characters.
    {"ff", 0, ios::hex, 255, 0, kEnd},
    {"0x1F", 0, ios::hex, 0, 0, 'x'},
    {"", 0, ios::hex, kUntouched, ios::eofbit | ios::failbit, kEnd},
    {"-", 0, ios::hex, kUntouched, ios::eofbit | ios::badbit, kEnd},
    {"17", 0, ios::oct, 15, 0, kEnd},
    {"8", 0, ios::oct, kUntouched, ios::failbit, '8'},
    {"-", 0, ios::oct, kUntouched, ios::eofbit | ios::badbit, kEnd},
    {"17", 0, ios::hex | ios::oct, 23, 0, kEnd},       // hexadecimal wins
    {"012", 0, ios::dec, 12, 0, kEnd},
    {"0x1", 0, ios::dec, 0, 0, 'x'},
};

TEST(NumberGrammar, OneReadStoresValueStateAndLeavesNextCharacter) {
  for (const int_case& c : kIntCases) {
    SCOPED_TRACE(::testing::Message() << "typed \"" << text_of(c) << "\" flags " << c.flags);
    streams s(text_of(c));
    cin.setf(c.flags);
    std::int16_t target = kUntouched;
    cin >> target;
    EXPECT_EQ(target, c.value);
    EXPECT_EQ(cin.state, c.state);
    EXPECT_EQ(cin.bp->sgetc(), c.next);
  }
}

TEST(NumberGrammar, LongTargetKeepsThirtyTwoBitsAndWraps) {
  const struct { const char* typed; std::int32_t value; } cases[] = {
      {"4294967297", 1},
      {"2147483648", -2147483647 - 1},
      {"-2147483649", 2147483647},
      {"0xFFFFFFFF", -1},
      {"070000", 28672},
      // Followed by more input, long numbers are read in runs of eight
      // digits and a shorter run: every run length from 1 to 8.
      {"123456789 0000000", 123456789},
      {"1234567890 0000000", 1234567890},
      {"12345678901 0000000", -539222987},
      {"123456789012 0000000", -1097262572},
      {"1234567890123 0000000", 1912276171},
      {"12345678901234 0000000", 1942892530},
      {"123456789012345 0000000", -2045911175},
      {"1234567890123456 0000000", 1015724736},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    streams s(c.typed);
    std::int32_t target = 5;
    cin >> target;
    EXPECT_EQ(target, c.value);
    EXPECT_EQ(cin.state, 0);
  }
}

TEST(NumberGrammar, SuccessiveReadsShareOneLine) {
  const struct {
    const char* typed;
    std::int16_t values[4];
    std::uint16_t final_state;
  } cases[] = {
      {"09", {0, 9, kUntouched, kUntouched}, ios::eofbit | ios::failbit},
      {"5 6 7\n", {5, 6, 7, kUntouched}, ios::eofbit | ios::failbit},
      {"12abc 4", {12, kUntouched, kUntouched, kUntouched}, ios::failbit},
      {"\n\n  3\t-4\r\n", {3, -4, kUntouched, kUntouched}, ios::eofbit | ios::failbit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    streams s(c.typed);
    for (std::int16_t want : c.values) {
      std::int16_t target = kUntouched;
      cin >> target;
      EXPECT_EQ(target, want);
    }
    EXPECT_EQ(cin.state, c.final_state);
  }
}

TEST(NumberGrammar, FailedStreamConsumesNothingStoresNothingFlushesNothing) {
  streams s("abc 5\n");
  cout << "P";
  std::int16_t target = kUntouched;
  cin >> target;  // fails on 'a', after flushing "P" through the tie
  ASSERT_EQ(cin.state, ios::failbit);
  EXPECT_EQ(s.out.drain(), "P");

  cout << "Q";
  cin >> target;
  EXPECT_EQ(target, kUntouched);
  EXPECT_EQ(cin.state, ios::failbit);
  EXPECT_EQ(cin.bp->sgetc(), 'a');
  EXPECT_EQ(s.out.drain(), "") << "a refused read must not flush cout";
}

// Without the skip-white-space flag the read's prefix leaves white space
// alone, and the number must start at once.
TEST(NumberGrammar, WithoutSkipwsWhiteSpaceIsNoNumber) {
  const struct { const char* typed; std::int16_t value; std::uint16_t state; int next; } cases[] = {
      {"5 ", 5, 0, ' '},
      {" 5", kUntouched, ios::failbit, ' '},
      {"\n5", kUntouched, ios::failbit, '\n'},
      {"", kUntouched, ios::eofbit | ios::failbit, kEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    streams s(c.typed);
    cin.x_flags &= ~ios::skipws;
    std::int16_t target = kUntouched;
    cin >> target;
    EXPECT_EQ(target, c.value);
    EXPECT_EQ(cin.state, c.state);
    EXPECT_EQ(cin.bp->sgetc(), c.next);
  }
}

TEST(NumberGrammar, ThePrefixStepSaysWhetherAReadMayGoOn) {
  const struct {
    const char* typed;
    bool skipws;
    bool go_on;
    std::uint16_t state;
    int next;
  } cases[] = {
      {" \t5", true, true, 0, '5'},
      {" \n", true, false, ios::eofbit | ios::failbit, kEnd},
      {" 5", false, true, 0, ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    streams s(c.typed);
    if (!c.skipws) cin.x_flags &= ~ios::skipws;
    cout << "P";
    EXPECT_EQ(cin.ipfx(0) != 0, c.go_on);
    EXPECT_EQ(cin.state, c.state);
    EXPECT_EQ(cin.bp->sgetc(), c.next);
    EXPECT_EQ(s.out.drain(), "P") << "the tie is flushed first";
  }
}

TEST(NumberGrammar, EofbitAloneRefusesTheRead) {
  // eofbit with badbit is what a hex read left at the end; neither state
  // lets a read flush the tie or add failbit.
  const std::uint16_t states[] = {ios::eofbit, ios::eofbit | ios::badbit};
  for (std::uint16_t state : states) {
    SCOPED_TRACE(state);
    streams s("5");
    cin.setstate(state);
    cout << "P";
    std::int16_t target = kUntouched;
    cin >> target;
    EXPECT_EQ(target, kUntouched);
    EXPECT_EQ(cin.state, state);
    EXPECT_EQ(cin.bp->sgetc(), '5');
    EXPECT_EQ(s.out.drain(), "") << "a refused read must not flush cout";
  }
}

TEST(NumberGrammar, EveryReadFlushesTheTieEvenWithInputBuffered) {
  streams s("1 2 3");
  std::string seen;
  for (const char* prompt : {"A", "B", "C"}) {
    cout << prompt;
    std::int16_t v;
    cin >> v;
    seen += s.out.drain() + "|";
  }
  EXPECT_EQ(seen, "A|B|C|");
}

TEST(TextModeInput, CrLfFilesReadLikeTypedLinesAndTheLastNumberNeedsNoLineEnd) {
  streams s("3\r\n10\r\n\r\n20\r\n30");
  std::int16_t v[4] = {0, 0, 0, 0};
  for (auto& x : v) cin >> x;
  EXPECT_EQ(v[0], 3);
  EXPECT_EQ(v[1], 10);
  EXPECT_EQ(v[2], 20);
  EXPECT_EQ(v[3], 30);
}

TEST(TextModeInput, CrEndingABlockBringsOneMoreByteUnexamined) {
  // The system delivers 512 bytes ending in CR; the byte after it is fetched
  // at once and delivered as it is, so even a 0x1A there is an ordinary
  // character (no end-of-file mark): the next read fails on it.
  std::string text(510, ' ');
  text += "1\r\x1A" "7\n";
  streams s(text);
  std::int16_t a = 0, b = kUntouched;
  cin >> a >> b;
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, kUntouched);
  EXPECT_EQ(cin.state, ios::failbit);
  EXPECT_EQ(cin.bp->sgetc(), 0x1A);
}

TEST(TextModeInput, CrLfSplitAcrossBlocks) {
  std::string text(510, ' ');
  text += "1\r\n7\n";
  streams s(text);
  std::int16_t a = 0, b = 0;
  cin >> a >> b;
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(cin.state, 0);
}

TEST(TextModeInput, CtrlZEndsTheInputForGoodAndNothingAfterItIsRead) {
  std::string text = "4 \x1A 5 6\n";
  streams s(text);
  std::int16_t a = 0, b = kUntouched;
  cin >> a >> b;
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, kUntouched);
  EXPECT_EQ(cin.state, ios::eofbit | ios::failbit);
}

// The end of the first 512-byte block at every position of a number, of
// the white space before it and of the bytes after it, the number read
// after one that brought the block in: each read gives the same wherever
// the block ends, whether the number's end is among the bytes already
// buffered or the next block must be fetched to find it.
TEST(TextModeInput, NumberSplitAcrossTwoBlocks) {
  // clang-format off
  const struct {
    const char* typed;
    std::vector<std::int16_t> values;  // what the reads of typed give
    std::uint16_t state;               // after them
  } cases[] = {
      {"12345\n", {12345}, 0},       {" \t-12345\n", {-12345}, 0},
      {"+7 ", {7}, 0},               {"-0x1F\n", {-31}, 0},
      {"012\n", {10}, 0},            {"0\n", {0}, 0},
      {"09\n", {0, 9}, 0},           {"4294967297\n", {1}, 0},
      {"123456789012 ", {6676}, 0},  {"-32769\t", {32767}, 0},
      {"1234567\n", {-10617}, 0},    {"12345678\n", {24910}, 0},
      {"12abc ", {12, kUntouched}, ios::failbit},
      {"--5 ", {kUntouched}, ios::failbit},
      {"- 5 ", {kUntouched}, ios::failbit},
      {"+-5 ", {kUntouched}, ios::failbit},
  };
  // clang-format on
  const std::string tail = "5 6 7 8 9\n";
  for (const auto& c : cases) {
    const std::string typed = c.typed;
    for (std::size_t split = 0; split <= typed.size() + tail.size(); ++split) {
      SCOPED_TRACE(::testing::Message() << "\"" << typed << "\" split after " << split);
      std::string text = "1 " + std::string(console::filebuf::kBlock - 2 - split, ' ');
      streams s(text + typed + tail);
      std::int16_t first = kUntouched;
      cin >> first;
      EXPECT_EQ(first, 1);
      for (std::int16_t want : c.values) {
        std::int16_t v = kUntouched;
        cin >> v;
        EXPECT_EQ(v, want);
      }
      EXPECT_EQ(cin.state, c.state);
      for (std::int16_t want : {5, 6, 7, 8, 9}) {
        std::int16_t v = kUntouched;
        cin >> v;
        EXPECT_EQ(v, c.state == 0 ? want : kUntouched);
      }
    }
  }
}

// The reads handle 0 gives in text mode, one after another: each block's
// text, "" for an end of input.
std::vector<std::string> reads_of_handle_0(int n) {
  std::vector<std::string> got;
  for (int i = 0; i < n; ++i) {
    char buf[console::filebuf::kBlock];
    int len = console::_read(0, buf, sizeof buf);
    got.emplace_back(buf, static_cast<std::size_t>(len > 0 ? len : 0));
  }
  return got;
}

TEST(TextModeInput, AnEndRightAfterTextWithoutALineEndEndsTheInputForGood) {
  // The last number of a file without a line end, then the file's end: no
  // later read asks the handle again.
  streams s("12");
  EXPECT_EQ(reads_of_handle_0(3), (std::vector<std::string>{"12", "", ""}));
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// The terminal's own line input (canonical mode): its end-of-file key after
// text hands the text over without a line end, and typed once more, at
// once, it gives a read of nothing. That end is for good; an end typed at
// the start of a line is an end at that point only.
TEST(TextModeInput, TheTerminalsEndKeyTypedTwiceAfterTextEndsTheInputForGood) {
  const struct {
    const char* name;
    const char* typed;
    std::vector<std::string> reads;
    const char* left;  // still in the terminal, never read
  } cases[] = {
      {"12, the end key twice, 5", "12\x04\x04" "5\n", {"12", "", ""}, "5\n"},
      {"the end key at a line's start, 5", "\x04" "5\n", {"", "5\n"}, ""},
      {"3 Enter, the end key, 4", "3\n\x04" "4\n", {"3\n", "", "4\n"}, ""},
      {"12, the end key, 3 Enter", "12\x04" "3\n", {"12", "3\n"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OPEN_PTY_OR_SKIP(t);
    streams s;
    platform::bind_handle(0, t.slave);
    ASSERT_EQ(::write(t.master, c.typed, std::strlen(c.typed)),
              static_cast<ssize_t>(std::strlen(c.typed)));
    EXPECT_EQ(reads_of_handle_0(static_cast<int>(c.reads.size())), c.reads);
    std::string left;
    ::fcntl(t.slave, F_SETFL, O_NONBLOCK);
    char b[64];
    for (ssize_t r; (r = ::read(t.slave, b, sizeof b)) > 0;) left.append(b, static_cast<std::size_t>(r));
    EXPECT_EQ(left, c.left);
  }
}

// A count of 4 and the number 12 typed, ended by the end key twice: the
// number is read, and every later read ends at once without waiting.
TEST(TextModeInput, NumbersAfterTheSecondEndKeyFailAtOnce) {
  OPEN_PTY_OR_SKIP(t);
  streams s;
  platform::bind_handle(0, t.slave);
  const char typed[] = "4\n12\x04\x04" "7\n";
  ASSERT_EQ(::write(t.master, typed, sizeof typed - 1), static_cast<ssize_t>(sizeof typed - 1));
  std::int16_t count = 0, a = 0, b = kUntouched;
  cin >> count >> a;
  EXPECT_EQ(count, 4);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(cin.state, 0);
  cin >> b;
  EXPECT_EQ(b, kUntouched);
  EXPECT_EQ(cin.state, ios::eofbit | ios::failbit);
}
#endif

}  // namespace
