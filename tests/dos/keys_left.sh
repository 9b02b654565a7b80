#!/usr/bin/env bash
# keys_left.sh BUILD: runs VESNA.EXE from BUILD in DOSBox with Escape held on the keyboard for
# a second every few seconds until the intro has ended (the last press ends the greeting),
# then, two seconds later, KEYSLEFT.COM (keys_left.S), which prints what the BIOS keyboard
# buffer holds: it must be empty, or DOS would take the Escape that ended the intro, or its
# repeats, at its prompt.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/run_in_dosbox.sh"
dos_check_begin keys_left

dosbox_com "$here/keys_left.S" "$work/KEYSLEFT.COM"
dosbox_com "$here/linger.S" "$work/LINGER.COM"
cp "$build/VESNA.EXE" "$work/"

# Each press, held for a second (the keyboard repeats it meanwhile), ends a scene but the hearts,
# which run their full length; held through the logo's end, the tunnel's too. The last is held
# as the intro ends, which waits for its release; none comes after the credits. The check waits
# two seconds first, so a repeat that came after the exit would be in the buffer.
press_escape_until_exit() {
  local i
  while dosbox_running && ! grep -qs "Who made this intro" "$work/OUT.TXT"; do
    dosbox_press Escape 1
    for i in $(seq 30); do
      dosbox_running && ! grep -qs "Who made this intro" "$work/OUT.TXT" || return 0
      sleep 0.1
    done
  done
}
run_in_dosbox --during press_escape_until_exit "$work" 26800 "VESNA.EXE > OUT.TXT" LINGER.COM \
  "KEYSLEFT.COM > LEFT.TXT" || fail "DOSBox failed"

grep -q "Who made this intro" "$work/OUT.TXT" || fail "VESNA.EXE did not end with its credits"
[ -s "$work/LEFT.TXT" ] || fail "KEYSLEFT.COM did not run"
left=$(tr -d '\r\n' <"$work/LEFT.TXT")
[ "$left" = . ] ||
  fail "VESNA.EXE left keys in the BIOS keyboard buffer (scan code and character): ${left% .}"
echo "the BIOS keyboard buffer was empty after the intro"
