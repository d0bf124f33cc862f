// SPDX-License-Identifier: MIT
/* Starts a program ROUNDS times with standard input from a file and
   standard output to a file, one at a time, and prints the median wall
   time of a run in nanoseconds and the largest peak resident memory (KiB)
   of a run. Being small and static, it adds little of its own to either
   figure. Usage: spawn ROUNDS INPUT OUTPUT PROGRAM... (programs take turns) */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int cmp(const void* a, const void* b) {
  long long x = *(const long long*)a, y = *(const long long*)b;
  return (x > y) - (x < y);
}

int main(int argc, char** argv) {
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
        execl(argv[4 + p], argv[4 + p], (char*)0);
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
  for (int p = 0; p < progs; ++p) {
    qsort(t + p * rounds, (size_t)rounds, sizeof(long long), cmp);
    printf("%s %lld %ld\n", argv[4 + p], t[p * rounds + rounds / 2], peak[p]);
  }
  return 0;
}
