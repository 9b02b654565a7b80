// KEYSLEFT.COM: prints what the BIOS keyboard buffer holds, as the DOS prompt would find it,
// and takes it out: each key as its scan code and character in four hex digits and a space,
// then a full stop and a new line; an empty buffer gives the full stop alone. Built as a flat
// binary loaded at offset 100h, as DOS loads a .COM.
.code16
.text
.globl _start
_start:
next_key:
  movb $0x01, %ah        // is a key waiting? (ZF set when none)
  int $0x16
  jz done
  movb $0x00, %ah        // take it: AH scan code, AL character
  int $0x16
  movw %ax, %bx
  movw $4, %cx
digit:
  rolw $4, %bx           // the highest digit first
  movb %bl, %dl
  andb $0x0F, %dl
  addb $'0', %dl
  cmpb $'9', %dl
  jbe print_digit
  addb $'A' - '9' - 1, %dl
print_digit:
  call put_char
  loop digit
  movb $' ', %dl
  call put_char
  jmp next_key
done:
  movb $'.', %dl
  call put_char
  movb $'\r', %dl
  call put_char
  movb $'\n', %dl
  call put_char
  movw $0x4C00, %ax
  int $0x21

// DL to the standard output, which the command line may send to a file.
put_char:
  movb $0x02, %ah
  int $0x21
  ret
