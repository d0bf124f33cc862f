/* SPDX-License-Identifier: MIT */
/* The start-up of the .COM program: DOS enters here at offset 100h with
   every segment register on the program's segment. */
	.code16
	.section .text.start, "ax", @progbits
	.globl	_start
_start:
	/* The compiled code needs a 386. Bits 12-15 of FLAGS stay set on an
	   8086 or 80186 and stay clear on a 286 in real mode; the first 32-bit
	   instruction would hang either, so this test uses none. */
	pushfw
	popw	%ax
	movw	%ax, %cx
	andw	$0x0fff, %ax
	pushw	%ax
	popfw
	pushfw
	popw	%ax
	andw	$0xf000, %ax
	cmpw	$0xf000, %ax
	je	.Lbefore_386
	movw	%cx, %ax
	orw	$0xf000, %ax
	pushw	%ax
	popfw
	pushfw
	popw	%ax
	testw	$0xf000, %ax
	jz	.Lbefore_386
	pushw	%cx
	popfw

	cld
	movzwl	%sp, %esp		/* the compiled code addresses its stack by ESP */

	/* DOS may have loaded the program into a block smaller than its
	   segment: the block is made the whole 64 kB before anything is
	   written past the loaded image. ES holds the program's segment.
	   The stack then starts at the segment's top, where the linker script
	   keeps room for it, wherever DOS put it in a smaller block. */
	movw	$0x4a00, %ax
	movw	$0x1000, %bx
	int	$0x21
	jc	.Lno_memory
	movl	$0xfffe, %esp

	/* The table's own segment, reached through FS, zeroed: DOS hands out
	   memory as it was left, and an entry a failed read never wrote must
	   read 0. */
	movw	$0x4800, %ax
	movw	$0x1000, %bx
	int	$0x21
	jc	.Lno_memory
	movw	%ax, %fs
	movw	%ax, %es
	xorw	%di, %di
	xorw	%ax, %ax
	movw	$0x8000, %cx
	rep stosw
	pushw	%ds
	popw	%es

	movw	$__bss_start, %di
	movw	$__bss_end, %cx
	subw	%di, %cx
	rep stosb

	movl	$__init_array_start, %esi
1:	cmpl	$__init_array_end, %esi
	jae	2f
	calll	*(%esi)
	addl	$4, %esi
	jmp	1b
	/* The compiled code returns with a 32-bit return address. A
	   freestanding build gives main a C++ name like any function. */
2:	calll	_Z4mainv
	movb	$0x4c, %ah
	int	$0x21

	/* The program's own abnormal end, line and status 3: the BSS is not
	   yet cleared, but it uses none. */
.Lno_memory:
	calll	_ZN5fpenv5abortEv

	/* Before a 386 no compiled code can run: the same line and status
	   as the program's abnormal end, by hand. */
.Lbefore_386:
	movw	$0x4000, %ax
	movw	$2, %bx
	movw	$.Lline_end - .Lline, %cx
	movw	$.Lline, %dx
	int	$0x21
	movw	$0x4c03, %ax
	int	$0x21
.Lline:
	.ascii	"Abnormal program termination\r\n"
.Lline_end:
