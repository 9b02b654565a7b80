#!/usr/bin/env bash
# keys_left.sh BUILD: runs VESNA.EXE from BUILD in DOSBox with Escape pressed on the keyboard
# for 100 ms every few seconds until the intro has ended (the last press ends the greeting),
# then KEYSLEFT.COM (keys_left.S), which prints what the BIOS keyboard buffer holds: it must be
# empty, or DOS would take the Escape that ended the intro at its prompt.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/run_in_dosbox.sh"
work=$(mktemp -d)
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

fail() {
  echo "keys_left: $*" >&2
  exit 1
}

# A .COM file is the code alone, loaded at offset 100h.
clang-14 --target=i386-unknown-none -c "$here/keys_left.S" -o "$work/keys_left.o"
ld.lld-14 -m elf_i386 -Ttext=0x100 -e _start --oformat binary "$work/keys_left.o" \
  -o "$work/KEYSLEFT.COM"
cp "$build/VESNA.EXE" "$work/"

# Each press ends a scene but the hearts, which run their full length; the next press comes
# once the intro has had time to leave, so none falls between its exit and the check.
press_escape_until_exit() {
  local i
  while dosbox_running; do
    dosbox_press Escape
    for i in $(seq 40); do
      dosbox_running || return 0
      sleep 0.1
    done
  done
}
run_in_dosbox --during press_escape_until_exit "$work" 26800 "VESNA.EXE > OUT.TXT" \
  "KEYSLEFT.COM > LEFT.TXT" || fail "DOSBox failed"

grep -q "Who made this intro" "$work/OUT.TXT" || fail "VESNA.EXE did not end with its credits"
[ -s "$work/LEFT.TXT" ] || fail "KEYSLEFT.COM did not run"
left=$(tr -d '\r\n' <"$work/LEFT.TXT")
[ "$left" = . ] ||
  fail "VESNA.EXE left keys in the BIOS keyboard buffer (scan code and character): ${left% .}"
echo "the BIOS keyboard buffer was empty after the intro"
