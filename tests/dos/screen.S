/* SPDX-License-Identifier: MIT */
/* SCREEN FILE: writes the text screen to FILE: the video mode, the column
   count, the BIOS's last row, the cursor's row and column (page 0), three
   bytes 0, then the 80-column rows of the text page at B800h, as many as
   the BIOS counts, each cell a character and its attribute. */
	.code16
	.section .text.start, "ax", @progbits
	.globl	_start
_start:
	cld
	movw	$0x81, %si		/* the file name: the tail's first word */
1:	cmpb	$' ', (%si)
	jne	2f
	incw	%si
	jmp	1b
2:	movw	%si, %bp
3:	lodsb
	cmpb	$' ', %al
	je	4f
	cmpb	$0x0d, %al
	jne	3b
4:	movb	$0, -1(%si)

	movb	$0x0f, %ah
	int	$0x10
	movw	%ax, head		/* mode, columns */
	pushw	%es
	movw	$0x40, %ax
	movw	%ax, %es
	movb	%es:0x84, %al
	popw	%es
	movb	%al, head + 2
	movb	$0x03, %ah
	xorb	%bh, %bh
	int	$0x10
	movb	%dh, head + 3
	movb	%dl, head + 4

	movw	$0x3c00, %ax
	xorw	%cx, %cx
	movw	%bp, %dx
	int	$0x21
	jc	9f
	movw	%ax, %bx
	movw	$0x4000, %ax
	movw	$8, %cx
	movw	$head, %dx
	int	$0x21
	movb	head + 2, %al
	incb	%al
	movb	$80 * 2, %cl
	mulb	%cl
	movw	%ax, %cx
	pushw	%ds
	movw	$0xb800, %ax
	movw	%ax, %ds
	movw	$0x4000, %ax
	xorw	%dx, %dx
	int	$0x21
	popw	%ds
	movw	$0x3e00, %ax
	int	$0x21
	movw	$0x4c00, %ax
	int	$0x21
9:	movw	$0x4cff, %ax
	int	$0x21

head:	.fill	8, 1, 0
