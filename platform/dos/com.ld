/* SPDX-License-Identifier: MIT */
/* The .COM image: one 64 kB segment, loaded at offset 100h after the PSP.
   The image holds the code, the constants and the data; the BSS, the heap
   and the stack follow it in the same segment. The table of numbers has a
   segment of its own (platform/table.h): its offsets start at 0 there and
   take no room here. */
ENTRY(_start)

STACK_SIZE = 0x2000;

SECTIONS
{
  .table_segment 0 (INFO) : { *(.bss.table_segment) }
  ASSERT(SIZEOF(.table_segment) <= 0x10000, "the table does not fit its segment")

  . = 0x100;
  .text : { *(.text.start) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    . = ALIGN(4);
    __bss_end = .;
  }
  __heap_start = __bss_end;
  __heap_end = 0x10000 - STACK_SIZE;
  ASSERT(__heap_end - __heap_start >= 0x800, "no room for the heap below the stack")

  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) }
}
