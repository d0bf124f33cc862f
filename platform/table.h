// SPDX-License-Identifier: MIT
// Where the dialogue's table of numbers is stored.
#pragma once

// The table of 32767 numbers fills 65,534 bytes: on a system whose data
// lives in one 64 kB segment (DOS) it cannot share that segment, and has
// one of its own, reached through the FS register. The compiler then puts
// the segment on every access and refuses to turn such an address into a
// plain pointer or reference, so no access can miss the segment. Elsewhere
// the mark is empty and the table is ordinary static storage.
#if defined(AVERAGE_TABLE_SEGMENT)
#define AVERAGE_TABLE __attribute__((address_space(257), section(".bss.table_segment")))
#else
#define AVERAGE_TABLE
#endif
