/* SPDX-License-Identifier: MIT */
/* PAINT: gives the cell under the cursor a blank in attribute 9Eh (yellow
   on blue, blinking), leaving the cursor where it is: what the program
   finds there at start. */
	.code16
	.section .text.start, "ax", @progbits
	.globl	_start
_start:
	movw	$0x0920, %ax
	movw	$0x009e, %bx
	movw	$1, %cx
	int	$0x10
	movw	$0x4c00, %ax
	int	$0x21
