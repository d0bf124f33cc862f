// SPDX-License-Identifier: MIT
/* Starts programs ROUNDS times each with standard input from a file and
   standard output to OUTPUT (a file it truncates, or a device such as
   /dev/null), one at a time, the programs taking turns. Prints each
   program's largest peak resident memory (KiB) of a run, "peak PROGRAM
   KIB", then one line per round with each program's wall time in
   nanoseconds, in the order given, so ratios can be taken round by round.
   Each program gets the environment PATH=/usr/bin:/bin alone. Being small
   and static, the launcher adds little of its own to either figure.
   Usage: spawn ROUNDS INPUT OUTPUT PROGRAM... */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
  /* The same small environment for every program, so the C library's
     start-up does the same work in each. */
  static char path[] = "PATH=/usr/bin:/bin";
  static char* env[] = {path, (char*)0};
  if (argc < 5) return 2;
  int rounds = atoi(argv[1]);
  int progs = argc - 4;
  long long* t = malloc(sizeof(long long) * (size_t)rounds * (size_t)progs);
  long peak[64] = {0};
  for (int r = 0; r < rounds; ++r) {
    for (int p = 0; p < progs; ++p) {
      struct timespec a, b;
      clock_gettime(CLOCK_MONOTONIC, &a);
      pid_t pid = fork();
      if (pid == 0) {
        int in = open(argv[2], O_RDONLY);
        int out = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        close(in);
        close(out);
        execle(argv[4 + p], argv[4 + p], (char*)0, env);
        _exit(127);
      }
      int status;
      struct rusage ru;
      wait4(pid, &status, 0, &ru);
      clock_gettime(CLOCK_MONOTONIC, &b);
      t[p * rounds + r] = (b.tv_sec - a.tv_sec) * 1000000000LL + (b.tv_nsec - a.tv_nsec);
      if (ru.ru_maxrss > peak[p]) peak[p] = ru.ru_maxrss;
    }
  }
  for (int p = 0; p < progs; ++p) printf("peak %s %ld\n", argv[4 + p], peak[p]);
  for (int r = 0; r < rounds; ++r) {
    for (int p = 0; p < progs; ++p) printf(p ? " %lld" : "%lld", t[p * rounds + r]);
    printf("\n");
  }
  return 0;
}
