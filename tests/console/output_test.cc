// SPDX-License-Identifier: MIT
// When and how the bytes of cout, cerr and clog reach real descriptors.
#include <gtest/gtest.h>
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <poll.h>
#include <sys/resource.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/handle_io.h"
#include "platform/process.h"
#include "os_support.h"
#include "tests/support/streams.h"

using console::cerr;
using console::cin;
using console::clog;
using console::cout;
using console::ios;
using testing_support::in_child;
using testing_support::streams;

namespace {

TEST(Padding, WidthFillAndAdjustmentPlaceThePaddingOnce) {
  const struct {
    std::uint32_t flags;
    int width;
    const char* prefix;
    const char* text;
    const char* want;
  } cases[] = {
      {0, 6, "-", "12", "***-12"},
      {ios::right, 6, "-", "12", "***-12"},
      {ios::left, 6, "-", "12", "-12***"},
      {ios::internal, 6, "-", "12", "-***12"},
      {ios::left | ios::internal, 6, "-", "12", "-***12"},
      {0, 3, "-", "12", "-12"},       // not wider than the field: nothing added
      {0, 2, "-", "12", "-12"},
      {0, 4, nullptr, "ab", "**ab"},
      {ios::internal, 4, nullptr, "ab", "**ab"},
      {ios::left, 3, "+", nullptr, "+**"},
      {0, 0, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    streams s;
    cout.setf(c.flags);
    cout.x_width = static_cast<std::int16_t>(c.width);
    cout.x_fill = '*';
    cout.outstr(c.text, c.prefix);
    EXPECT_EQ(cout.x_width, 0) << "a width serves one insertion only";
    cout.flush();
    EXPECT_EQ(s.out.drain(), c.want);
    cout << "x";  // no width left over
    cout.flush();
    EXPECT_EQ(s.out.drain(), "x");
  }
}

TEST(TextModeOutput, LineFeedsGoOutAsCrLf) {
  streams s;
  cout << "a\nb" << "\n\n";
  cout.flush();
  EXPECT_EQ(s.out.drain(), "a\r\nb\r\n\r\n");
  std::string many(300, '\n');  // several 128-byte stagings, all expanded
  cout << many.c_str();
  cout.flush();
  std::string want;
  for (int i = 0; i < 300; ++i) want += "\r\n";
  EXPECT_EQ(s.out.drain(), want);
}

// However an LF reaches the buffer (in a text known only when it runs, as
// the fill, in the part of a text that fits before the block is full or
// the part that spills past it, after output already flushed), it goes
// out as CR LF, and bytes after a flushed LF go out as they are.
TEST(TextModeOutput, EveryWayAnLfIsStoredItGoesOutAsCrLf) {
  const struct {
    const char* name;
    std::string lead;  // written (and flushed, when flush_lead) first
    bool flush_lead;
    char fill;
    int width;
    std::string text;
  } cases[] = {
      {"in a text", "", false, ' ', 0, "a\nb"},
      {"as the fill", "", false, '\n', 3, "a"},
      {"past a full block", std::string(512, 'x'), false, ' ', 0, "\nb"},
      {"in the spilled part", std::string(510, 'x'), false, ' ', 0, "ab\ncd"},
      {"in the part that fits", std::string(508, 'x'), false, ' ', 0, "a\nbcdef"},
      {"after a flushed prompt", "Enter max:", true, ' ', 0, "\n"},
      {"before plain bytes", "a\n", true, ' ', 0, "bc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    streams s;
    cout << c.lead.c_str();
    if (c.flush_lead) cout.flush();
    cout.x_fill = static_cast<std::uint16_t>(c.fill);
    cout.x_width = static_cast<std::int16_t>(c.width);
    cout << c.text.c_str();
    cout.flush();
    std::string bytes = c.lead;
    if (c.width > static_cast<int>(c.text.size())) {
      bytes += std::string(static_cast<std::size_t>(c.width) - c.text.size(), c.fill);
    }
    bytes += c.text;
    std::string want;
    for (char b : bytes) want += b == '\n' ? std::string("\r\n") : std::string(1, b);
    EXPECT_EQ(s.out.drain(), want);
  }
}

#if defined(__linux__)
// Linux only: a pipe in packet mode (O_DIRECT), which keeps each write apart.
TEST(TextModeOutput, TheHandleGetsPiecesOf128BytesOrMore) {
  // A pipe in packet mode keeps each write apart, so the reader sees the
  // size of every piece the staging area handed over.
  const std::string x300(300, 'x'), lf300(300, '\n'), x_lf200 = "x" + std::string(200, '\n');
  const struct {
    const char* name;
    const std::string& text;
    std::vector<std::size_t> pieces;
  } cases[] = {
      {"300 bytes, nothing to expand", x300, {128, 128, 44}},
      {"300 LFs", lf300, {128, 128, 128, 128, 88}},
      {"an LF that carries the area past 128", x_lf200, {129, 128, 128, 16}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int p[2];
    ASSERT_EQ(::pipe2(p, O_DIRECT | O_CLOEXEC | O_NONBLOCK), 0);
    {
      streams s("", p[1]);
      cout << c.text.c_str();
      cout.flush();
    }
    std::vector<std::size_t> got;
    char b[4096];
    for (ssize_t r; (r = ::read(p[0], b, sizeof b)) > 0;) got.push_back(static_cast<std::size_t>(r));
    EXPECT_EQ(got, c.pieces);
    ::close(p[0]);
    ::close(p[1]);
  }
}
#endif

TEST(Buffering, OnAPipeOutputWaitsForAReadAFullBlockOrTheEnd) {
  streams s("7 8");
  cout << "Enter max:";
  EXPECT_EQ(s.out.drain(), "") << "no unit buffering on a pipe";
  std::int16_t v;
  cin >> v;
  EXPECT_EQ(s.out.drain(), "Enter max:") << "the prompt is out before the read";

  std::string block(512, 'x');
  cout << block.c_str();
  EXPECT_EQ(s.out.drain(), "") << "a full block goes out when the next byte comes";
  cout << "y";
  EXPECT_EQ(s.out.drain(), block);
  // Padding is stored a character at a time and fills the block the same.
  cout << std::string(510, 'p').c_str();
  cout.x_width = 2;
  cout << "";
  EXPECT_EQ(s.out.drain(), "y" + std::string(510, 'p') + " ");
  cout << "Average=";
  console::cleanup();  // the normal end writes out the rest
  EXPECT_EQ(s.out.drain(), " Average=");
  console::setup();   // for the fixture's own clean-up
}

// A prompt that ends just before, exactly at or just past the end of the
// 512-byte put area: a block goes out whole once a byte beyond it comes,
// the rest at the read.
TEST(Buffering, APromptAtTheEndOfTheBlock) {
  const std::string prompt = "Enter a number :";
  for (std::size_t lead : {495u, 496u, 497u, 511u, 512u}) {
    SCOPED_TRACE(::testing::Message() << lead << " bytes before the prompt");
    streams s("7 8");
    cout << std::string(lead, 'x').c_str();
    cout << "Enter a number :";
    const std::string all = std::string(lead, 'x') + prompt;
    const std::string block = all.size() > 512 ? all.substr(0, 512) : "";
    EXPECT_EQ(s.out.drain(), block);
    std::int16_t v = 0;
    cin >> v;
    EXPECT_EQ(s.out.drain(), all.substr(block.size()));
    cout << "Enter a number :";
    cin >> v;
    EXPECT_EQ(s.out.drain(), prompt) << "the block starts afresh after the read";
    EXPECT_EQ(v, 8);
  }
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Linux only: a pseudo-terminal.
TEST(Buffering, OnACharacterDeviceEveryInsertionIsFlushed) {
  OPEN_PTY_OR_SKIP(t);
  const int master = t.master, slave = t.slave;
  {
    streams s("", slave);
    EXPECT_EQ(cout.x_flags, ios::unitbuf | ios::skipws);
    // Each insertion must be on the terminal before the next one starts.
    // The terminal may hand over a write in pieces, so gather up to the
    // expected length, with a time limit in case nothing was flushed.
    auto arrived = [master](std::size_t want) {
      std::string got;
      char buf[64];
      while (got.size() < want) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        ssize_t r = ::read(master, buf, sizeof buf);
        if (r <= 0) break;
        got.append(buf, static_cast<std::size_t>(r));
      }
      return got;
    };
    cout << "Average=";
    EXPECT_EQ(arrived(8), "Average=");
    cout << "20";
    EXPECT_EQ(arrived(2), "20");
  }
}
#endif

TEST(Buffering, AnyCharacterDeviceCountsNotOnlyATerminal) {
  auto null = testing_support::null_output();
  {
    streams s("", null);
    cout << "Average=";
    EXPECT_EQ(cout.bp->pending(), 0) << "unit-buffered on the null device too";
  }
  testing_support::close_handle(null);
}

TEST(Buffering, TyingAStreamFlushesTheOneTiedBefore) {
  streams s;
  cout << "out";
  EXPECT_EQ(cin.tie(&cerr), &cout);
  EXPECT_EQ(s.out.drain(), "out");
  cout << "more";
  EXPECT_EQ(cin.tie(nullptr), &cerr);
  EXPECT_EQ(s.out.drain(), "") << "only the stream tied before is flushed";
}

TEST(Buffering, CerrFlushesCoutFirstAndClogWaitsInTheSharedBuffer) {
  streams s;
  EXPECT_EQ(cerr.x_flags, ios::unitbuf | ios::skipws);
  EXPECT_EQ(clog.x_flags, ios::skipws);
  cout << "out ";
  clog << "log ";
  EXPECT_EQ(s.out.drain(), "out ") << "clog flushes cout through its tie";
  EXPECT_EQ(s.err.drain(), "");
  cerr << "err";
  EXPECT_EQ(s.err.drain(), "log err") << "cerr empties the shared buffer";
}

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Linux only: /dev/full.
TEST(RefusedOutput, DevFullSetsBadbitAndLaterInsertionsWriteNothing) {
  int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  {
    streams s("5", full);
    cout.x_flags &= ~ios::unitbuf;  // /dev/full is a character device
    cout << "Enter max:";
    EXPECT_EQ(cout.state, 0);
    cout.flush();
    EXPECT_EQ(cout.state, ios::badbit);
    cout << "more";
    cout.x_width = 9;
    cout << "x";
    EXPECT_EQ(cout.x_width, 9) << "a failed insertion keeps the width";
    EXPECT_EQ(cout.bp->pending(), 10) << "only the refused bytes wait";
    std::int16_t v = 0;
    cin >> v;  // the tie's flush fails again, the read goes on
    EXPECT_EQ(v, 5);
  }
  ::close(full);
}
#endif

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Writes the system refused: over a file size limit each one raises SIGXFSZ.
volatile sig_atomic_t refusals = 0;
#endif

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Linux only: a file size limit (setrlimit) makes the refusals.
TEST(RefusedOutput, AFailedUnitBufferedStreamIsNotAskedToWriteAgain) {
  // The 513th byte of each insertion meets a full block that the handle
  // refuses: the stream fails there, stops, and neither its suffix flush
  // nor a later insertion tries the handle again.
  const struct { const char* name; std::string text; int width; } cases[] = {
      {"a long text", std::string(600, 'x'), 0},
      {"a long padding", "", 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char path[] = "/tmp/average-refused-XXXXXX";
    int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    auto r = in_child(2, [fd, &c] {
      struct sigaction sa = {};
      sa.sa_handler = [](int) { refusals = refusals + 1; };
      ::sigaction(SIGXFSZ, &sa, nullptr);
      struct rlimit nothing = {0, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &nothing);
      platform::bind_handle(1, fd);
      console::setup();
      cout.setf(ios::unitbuf);
      cout.x_width = static_cast<std::int16_t>(c.width);
      cout << c.text.c_str();
      cout << "more";
      ::_exit(cout.state == ios::badbit ? refusals : 255);
    });
    EXPECT_EQ(r.status, 1);
    ::close(fd);
    ::unlink(path);
  }
}
#endif

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Linux only: a file size limit (setrlimit) makes the refusals.
TEST(RefusedOutput, APartWrittenIsNeverWrittenAgain) {
  // A file size limit makes the system take the first bytes of a flush and
  // refuse the rest; once the limit is lifted, the next flush writes only
  // what was refused, and the text after it is written as usual. The limit
  // falls inside a later 128-byte piece, and between the CR and the LF of an
  // expanded line feed.
  const std::string xs(300, 'x'), lfs(150, '\n');
  const struct {
    const char* name;
    std::string text;
    const char* after;  // written once the refused part is out
    int limit;
    int pending;  // source bytes not taken by the first flush
    std::string file;
  } cases[] = {
      {"first piece", "Enter max:Enter", "", 10, 5, "Enter max:Enter"},
      {"second piece", xs, "", 200, 100, xs},
      {"CR taken, LF not", "ab\ncd", "\nef", 3, 3, "ab\r\ncd\r\nef"},
      {"second piece, CR taken", lfs, "", 201, 50, [] {
         std::string w;
         for (int i = 0; i < 150; ++i) w += "\r\n";
         return w;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    char path[] = "/tmp/average-partial-XXXXXX";
    int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    auto r = in_child(2, [fd, &c] {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit small = {static_cast<rlim_t>(c.limit), RLIM_INFINITY};
      struct rlimit none = {RLIM_INFINITY, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &small);
      platform::bind_handle(1, fd);
      console::setup();
      cout << c.text.c_str();
      cout.flush();
      int left = cout.state == ios::badbit ? static_cast<int>(cout.bp->pending()) : 255;
      ::setrlimit(RLIMIT_FSIZE, &none);
      cout.flush();
      console::_write(1, c.after, static_cast<int>(std::strlen(c.after)));  // the stream stays bad
      ::_exit(left);
    });
    EXPECT_EQ(r.status, c.pending);
    std::string file(c.file.size() + 16, '\0');
    ssize_t n = ::pread(fd, file.data(), file.size(), 0);
    file.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    EXPECT_EQ(file, c.file);
    ::close(fd);
    ::unlink(path);
  }
}
#endif

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// Linux only: a file size limit (setrlimit) and /dev/full make the refusals.
TEST(Ends, TheFirstRefusalIsTheOneReported) {
  // A file size limit refuses the flush (EFBIG); the handle then leads to a
  // full device, which refuses the end's write-out too (ENOSPC).
  char path[] = "/tmp/average-first-XXXXXX";
  int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  auto r = in_child(2, [fd] {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit nothing = {0, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &nothing);
    platform::bind_handle(1, fd);
    console::setup();
    cout << "Average=3.5";
    cout.flush();
    ::dup2(::open("/dev/full", O_WRONLY | O_CLOEXEC), fd);
    console::exit(3);
  });
  EXPECT_EQ(r.bytes, "average: output lost: File too large\r\n");
  EXPECT_EQ(r.status, 3);
  ::close(fd);
  ::unlink(path);
}
#endif

TEST(Ends, NormalExitWritesPendingOutputAndQuickExitLosesIt) {
  auto normal = in_child(1, [] {
    console::setup();
    cout << "Average=" << "3.5";
    console::exit(97);
  });
  EXPECT_EQ(normal.bytes, "Average=3.5");
  EXPECT_EQ(normal.status, 97);

  // clog and cerr are written out before cout: with handles 1 and 2 on one
  // pipe, the order shows.
  auto order = in_child(1, [] {
    platform::bind_handle(2, testing_support::handle_now(1));
    console::setup();
    clog << "log ";  // flushes cout (empty) through the tie, then waits
    cout << "out";
    console::exit(5);
  });
  EXPECT_EQ(order.bytes, "log out");
  EXPECT_EQ(order.status, 5);

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)  // Linux only: a file size limit (setrlimit) makes the refusal.
  // What the end's flush of cout could not write, the buffer's own
  // write-out tries once more: here the handle refuses one write (the
  // refusal lifts the file size limit) and takes the next.
  char path[] = "/tmp/average-end-XXXXXX";
  int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  auto retried = in_child(2, [fd] {
    struct sigaction sa = {};
    sa.sa_handler = [](int) {
      struct rlimit none = {RLIM_INFINITY, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &none);
    };
    ::sigaction(SIGXFSZ, &sa, nullptr);
    struct rlimit nothing = {0, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &nothing);
    platform::bind_handle(1, fd);
    console::setup();
    cout << "Average=" << "3.5";
    console::exit(97);
  });
  EXPECT_EQ(retried.status, 97);
  char b[32];
  ssize_t n = ::pread(fd, b, sizeof b, 0);
  EXPECT_EQ(std::string(b, static_cast<std::size_t>(n > 0 ? n : 0)), "Average=3.5");
  ::close(fd);
  ::unlink(path);

#endif

  auto quick = in_child(1, [] {
    console::setup();
    cout << "Average=";
    platform::_exit(0x1FF);  // low 8 bits only
  });
  EXPECT_EQ(quick.bytes, "");
  EXPECT_EQ(quick.status, 0xFF);
}

}  // namespace
