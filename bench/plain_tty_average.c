// SPDX-License-Identifier: MIT
/* The dialogue in plain C for a terminal: the screen cleared through
   terminfo, the numbers read by scanf on the kernel's own line editing and
   echo, the final key read alone without echo. The yardstick for a session
   pasted into a pseudo-terminal. */
#include <stdio.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

int main(void) {
  short max = 0, n[300] = {0}, sum = 0;
  int i, key, err;
  if (setupterm(NULL, 1, &err) == 0) {
    const char* clear = tigetstr("clear");
    if (clear && clear != (const char*)-1) putp(clear);
  }
  printf("Enter max:");
  scanf("%hd", &max);
  for (i = 0; i < max && i < 300; ++i) {
    printf("Enter a number :");
    scanf("%hd", &n[i]);
    sum = (short)(sum + n[i]);
  }
  printf("Average=%g", (double)((float)((long double)sum / max)));
  fflush(stdout);
  struct termios was, one;
  int tty = tcgetattr(0, &was) == 0;
  if (tty) {
    one = was;
    one.c_lflag &= ~(ICANON | ECHO);
    one.c_cc[VMIN] = 1;
    one.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &one);
  }
  /* What stdio holds is the rest of the last line; the key is the next byte
     the terminal gives. */
  unsigned char c;
  key = read(0, &c, 1) == 1 ? c : 26;
  if (tty) tcsetattr(0, TCSANOW, &was);
  return key;
}
