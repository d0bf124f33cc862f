// SPDX-License-Identifier: MIT
/* The floor of a whole run: a static program that does nothing. */
int main(void) { return 0; }
