// SPDX-License-Identifier: MIT
/* The dialogue in plain C with the C library's scanf and printf: the
   yardstick for a whole run of the program. */
#include <stdio.h>

int main(void) {
  short max = 0, n[300] = {0}, sum = 0;
  int i, key;
  printf("Enter max:");
  scanf("%hd", &max);
  for (i = 0; i < max && i < 300; ++i) {
    printf("Enter a number :");
    scanf("%hd", &n[i]);
    sum = (short)(sum + n[i]);
  }
  printf("Average=%g", (double)((float)((long double)sum / max)));
  key = getchar();
  return key == EOF ? 26 : key;
}
