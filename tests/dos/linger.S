// LINGER.COM: waits two seconds of the BIOS clock, so that DOSBox's video capture goes on
// recording the text screen a program left. Built as a flat binary loaded at offset 100h, as
// DOS loads a .COM.
.code16
.text
.globl _start
_start:
  movb $0x00, %ah        // the BIOS clock's ticks since midnight, in CX:DX
  int $0x1A
  movw %dx, %bx
wait:
  movb $0x00, %ah
  int $0x1A
  movw %dx, %ax
  subw %bx, %ax
  cmpw $36, %ax          // two seconds of 18.2 ticks
  jb wait
  movw $0x4C00, %ax
  int $0x21
