// SPDX-License-Identifier: MIT
/* The floor of a redirected run: a static program that makes the same reads
   and writes as the session on bench/run's input (the count, then one
   number a line) and does as little else as it can. It takes handle 0 in
   blocks of 512 bytes, one read whenever the block is used up and a byte
   is wanted; writes each prompt before the line it asks for is taken;
   writes the mean's line, in two writes before the key's read when handle
   1 is a character device (where every insertion is flushed) and in one
   write after it otherwise; and reads one byte for the key. It adds
   nothing up: the mean it writes is a placeholder. No C stdio: only read,
   write, fstat and memchr. */
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char block[512];
static long have, at;

/* Makes a byte available at block[at]. Result: 0 at the end of input. */
static int fill(void) {
  if (at < have) return 1;
  have = read(0, block, sizeof block);
  at = 0;
  if (have > 0) return 1;
  have = 0;
  return 0;
}

/* Takes one line, its LF included. Result: when count is nonzero, the
   line's digits as a decimal number (the count's line), else 0. */
static long take_line(int count) {
  long value = 0;
  while (fill()) {
    const char* lf = memchr(block + at, '\n', (size_t)(have - at));
    long end = lf ? lf - block : have;
    for (long i = at; count && i < end; ++i) {
      if (block[i] >= '0' && block[i] <= '9') value = value * 10 + (block[i] - '0');
    }
    at = lf ? end + 1 : end;
    if (lf) break;
  }
  return value;
}

static void say(const char* text, long n) {
  if (write(1, text, (size_t)n) != n) _exit(1);
}

int main(void) {
  struct stat st;
  int device = fstat(1, &st) == 0 && S_ISCHR(st.st_mode);
  say("Enter max:", 10);
  long max = take_line(1);
  for (long i = 0; i < max; ++i) {
    say("Enter a number :", 16);
    take_line(0);
  }
  char key;
  if (device) {
    say("Average=", 8);
    say("0", 1);
  }
  long got = read(0, &key, 1);
  if (!device) say("Average=0", 9);
  return got == 1 ? (unsigned char)key : 26;
}
