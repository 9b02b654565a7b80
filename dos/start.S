# Start-up and the timer interrupt entry. DOS enters with CS at the load segment, DS and ES at
# the PSP. The program is compiled for flat 32-bit addresses in one segment, so CS, DS, ES and
# SS all get the load segment; DS, ES, FS and GS get 4 GiB limits so that offsets beyond
# 64 KiB reach the planes and the data. Code and stacks lie in the first 64 KiB, as real-mode
# interrupts save and restore only 16-bit instruction and stack pointers.
        .code16

        .section .text.start, "ax"
        .globl _start
_start:
        cli
        movw %cs, %ax
        movw %ax, %ss
        movl $__stack_top, %esp
        movw %es, %cs:DosPspSegment
        movw %ax, %ds
        movw %ax, %es
        sti
        cld
        # Virtual-8086 mode (a memory manager) forbids the switch to protected mode.
        smsw %ax
        testb $1, %al
        jnz .Lvirtual_8086
        movw $kFlatData, %bx
        call SetDataLimits
        fninit
        calll DosMain
.Lvirtual_8086:
        movw $.Lvirtual_8086_text, %dx
        movb $0x09, %ah
        int $0x21
        movw $0x4C01, %ax
        int $0x21
.Lvirtual_8086_text:
        .ascii "VESNA needs real mode: start it without EMM386 or another memory manager.\r\n$"

# Loads DS, ES, FS and GS from descriptor BX in protected mode and returns to real mode:
# the segments keep the limit of that descriptor and get the program segment back as their base.
SetDataLimits:
        pushfw
        cli
        xorl %eax, %eax
        movw %cs, %ax
        shll $4, %eax
        addl $.Lgdt, %eax
        movl %eax, .Lgdtr + 2
        lgdtl .Lgdtr
        movl %cr0, %eax
        orb $1, %al
        movl %eax, %cr0
        jmp .Lprotected
.Lprotected:
        movw %bx, %ds
        movw %bx, %es
        movw %bx, %fs
        movw %bx, %gs
        andb $0xFE, %al
        movl %eax, %cr0
        jmp .Lreal
.Lreal:
        movw %cs, %ax
        movw %ax, %ds
        movw %ax, %es
        movw %ax, %fs
        movw %ax, %gs
        popfw
        ret

        .globl DosLeaveUnrealMode
DosLeaveUnrealMode:
        pushl %ebx                      # kept for the caller, as the calling convention asks
        movw $kRealModeData, %bx
        call SetDataLimits
        popl %ebx
        retl

# IRQ 0. Saves every register, switches to the program segments and its interrupt stack,
# runs the routine of the program and jumps on into the routine that was in the vector before.
# Interrupts stay disabled throughout.
        .globl DosTimerEntry
DosTimerEntry:
        pushal
        pushw %ds
        pushw %es
        movw %cs, %ax
        movw %ax, %ds
        movw %ax, %es
        movw %ss, .Linterrupted_ss
        movl %esp, .Linterrupted_esp
        movw %ax, %ss
        movl $__interrupt_stack_top, %esp
        cld
        calll DosTimerInterrupt
        movw .Linterrupted_ss, %ss
        movl .Linterrupted_esp, %esp
        popw %es
        popw %ds
        popal
        ljmpw *%cs:DosChainVector

        .section .data.low, "aw"
        .balign 8
.Lgdt:
        .quad 0
        .set kFlatData, . - .Lgdt
        .quad 0x008F92000000FFFF        # data, base 0, limit 4 GiB
        .set kRealModeData, . - .Lgdt
        .quad 0x000092000000FFFF        # data, base 0, limit 64 KiB
.Lgdtr:
        .word 3 * 8 - 1
        .long 0
.Linterrupted_esp:
        .long 0
.Linterrupted_ss:
        .word 0
        .globl DosPspSegment
DosPspSegment:
        .word 0
        .globl DosChainVector
DosChainVector:
        .word 0, 0
