/* SPDX-License-Identifier: MIT */
/* FEED KEYFILE STATUSFILE [KB]: runs AVERAGE.COM of the current directory
   with keys typed from KEYFILE, then writes the run's end to STATUSFILE as
   two bytes, its status and DOS's kind of end (0 normal, 1 Ctrl-C, 2 a
   critical error, 3 resident), and ends with the same status.
   The keys go into the BIOS keyboard buffer from the timer's tick (1Ch),
   as many as it has room for: KEYFILE holds words of character and scan
   code. A character FFh with scan code n is a pause, not a key: the
   feeder waits until the buffer is empty and then n more ticks, so that
   what follows is typed only once the program has taken everything
   before it and settled. A character FEh is Ctrl-Break.
   With KB, the feeder first takes all free memory but KB kilobytes, so
   that the program meets a machine with little memory. */
	.code16
	.section .text.start, "ax", @progbits
	.globl	_start
_start:
	cld
	movw	$stack_top, %sp
	/* Keep only this program's own block, for the run to have the rest. */
	movw	$0x4a00, %ax
	movw	$block_end + 15, %bx
	shrw	$4, %bx
	int	$0x21
	jc	fail

	movw	$0x81, %si
	call	token
	movw	%di, keyfile
	call	token
	movw	%di, statusfile
	call	token
	movw	%di, kbtext

	/* The keys. */
	movw	keyfile, %dx
	movw	$0x3d00, %ax
	int	$0x21
	jc	fail
	movw	%ax, %bx
	movw	$0x3f00, %ax
	movw	$keys_end - keys, %cx
	movw	$keys, %dx
	int	$0x21
	jc	fail
	addw	$keys, %ax
	movw	%ax, keys_last
	movw	$0x3e00, %ax
	int	$0x21

	/* Little memory: all but KB kilobytes taken. */
	movw	kbtext, %si
	cmpb	$0, (%si)
	je	1f
	xorw	%cx, %cx
2:	lodsb
	testb	%al, %al
	jz	3f
	subb	$'0', %al
	cbtw
	imulw	$10, %cx
	addw	%ax, %cx
	jmp	2b
3:	shlw	$6, %cx			/* kilobytes to paragraphs */
	movw	$0x4800, %ax
	movw	$0xffff, %bx
	int	$0x21			/* refused: BX = the largest block */
	subw	%cx, %bx
	jbe	fail
	movw	$0x4800, %ax
	int	$0x21
	jc	fail

1:	/* The tick's hook. */
	movw	$0x351c, %ax
	int	$0x21
	movw	%bx, old_tick
	movw	%es, old_tick + 2
	movw	$0x251c, %ax
	movw	$tick, %dx
	int	$0x21

	/* The run. */
	movw	%cs, %ax
	movw	%ax, exec_tail + 2
	movw	%ax, exec_fcb1 + 2
	movw	%ax, exec_fcb2 + 2
	movw	%ax, %es
	movw	%sp, saved_sp
	movw	$0x4b00, %ax
	movw	$program, %dx
	movw	$exec_block, %bx
	int	$0x21
	cli
	movw	%cs, %bx
	movw	%bx, %ss
	movw	%cs:saved_sp, %sp
	sti
	movw	%bx, %ds
	movw	%bx, %es
	jc	fail

	pushw	%ds
	movw	$0x251c, %ax
	ldsw	old_tick, %dx
	int	$0x21
	popw	%ds

	movw	$0x4d00, %ax
	int	$0x21
	movw	%ax, result

	movw	statusfile, %dx
	movw	$0x3c00, %ax
	xorw	%cx, %cx
	int	$0x21
	jc	fail
	movw	%ax, %bx
	movw	$0x4000, %ax
	movw	$2, %cx
	movw	$result, %dx
	int	$0x21
	movw	$0x3e00, %ax
	int	$0x21
	movb	result, %al
	movb	$0x4c, %ah
	int	$0x21

fail:	movw	$0x4000, %ax
	movw	$2, %bx
	movw	$failed_end - failed, %cx
	movw	$failed, %dx
	int	$0x21
	movw	$0x4cff, %ax
	int	$0x21

/* The next blank-separated word of the command tail at SI, ended by a NUL
   in place; DI its start (an empty word at the tail's end). */
token:
1:	cmpb	$' ', (%si)
	jne	2f
	incw	%si
	jmp	1b
2:	movw	%si, %di
3:	movb	(%si), %al
	cmpb	$' ', %al
	je	4f
	cmpb	$0x0d, %al
	je	5f
	incw	%si
	jmp	3b
4:	movb	$0, (%si)
	incw	%si
	ret
5:	movb	$0, (%si)
	ret

/* The timer's tick: keys into the BIOS buffer while it has room. */
tick:
	pushw	%ax
	pushw	%bx
	pushw	%si
	pushw	%ds
	pushw	%es
	movw	%cs, %ax
	movw	%ax, %ds
	movw	$0x40, %ax
	movw	%ax, %es
	cmpw	$0, wait
	je	1f
	decw	wait
	jmp	9f
1:	movw	next, %si
	cmpw	keys_last, %si
	jae	9f
	movw	(%si), %ax
	cmpb	$0xfe, %al
	je	.Lbreak
	cmpb	$0xff, %al
	jne	2f
	movw	%es:0x1a, %bx		/* a pause: once the buffer is empty */
	cmpw	%es:0x1c, %bx
	jne	9f
	movb	%ah, %al
	xorb	%ah, %ah
	movw	%ax, wait
	addw	$2, next
	jmp	9f
2:	movw	%es:0x1c, %bx		/* the tail, and the place after it */
	movw	%bx, %si
	addw	$2, %bx
	cmpw	%es:0x82, %bx
	jb	3f
	movw	%es:0x80, %bx
3:	cmpw	%es:0x1a, %bx
	je	9f			/* full */
	movw	%ax, %es:(%si)
	movw	%bx, %es:0x1c
	addw	$2, next
	jmp	1b
9:	popw	%es
	popw	%ds
	popw	%si
	popw	%bx
	popw	%ax
	ljmp	*%cs:old_tick

/* Ctrl-Break, as the BIOS's keyboard handler makes it: the buffer
   emptied, the break bit of 0040:0071 set, interrupt 1Bh, and a word 0
   in the buffer. */
.Lbreak:
	addw	$2, next
	movw	%es:0x80, %bx
	movw	%bx, %es:0x1a
	movw	$0, %es:(%bx)
	addw	$2, %bx
	movw	%bx, %es:0x1c
	orb	$0x80, %es:0x71
	int	$0x1b
	jmp	9b

program:	.asciz	"AVERAGE.COM"
failed:	.ascii	"FEED: failed\r\n"
failed_end:
	.p2align 1
exec_block:	.word	0		/* the feeder's environment */
exec_tail:	.word	empty_tail, 0
exec_fcb1:	.word	empty_fcb, 0
exec_fcb2:	.word	empty_fcb, 0
empty_tail:	.byte	0, 0x0d
empty_fcb:	.fill	16, 1, 0
next:	.word	keys
wait:	.word	0
keys_last:	.word	keys
keyfile:	.word	0
statusfile:	.word	0
kbtext:	.word	0
saved_sp:	.word	0
result:	.word	0
old_tick:	.word	0, 0
keys:	.fill	4096, 1, 0
keys_end:
	.fill	512, 1, 0
stack_top:
block_end:
