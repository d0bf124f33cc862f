/* SPDX-License-Identifier: MIT */
/* ROWS 50 gives the 80-column text mode 50 rows (the VGA's 8 x 8 font);
   ROWS alone sets mode 3 again, 25 rows. */
	.code16
	.section .text.start, "ax", @progbits
	.globl	_start
_start:
	cmpb	$0, 0x80		/* the tail's length */
	je	1f
	movw	$0x1112, %ax
	xorb	%bl, %bl
	int	$0x10
	jmp	2f
1:	movw	$0x0003, %ax
	int	$0x10
2:	movw	$0x4c00, %ax
	int	$0x21
