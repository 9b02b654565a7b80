#!/usr/bin/env bash
# keys_left.sh BUILD: runs VESNA.EXE from BUILD in DOSBox with Escape held on the keyboard for
# a second every few seconds until the intro has ended (the last press ends the greeting),
# then KEYSLEFT.COM (keys_left.S), which prints what the BIOS keyboard buffer holds: it must be
# empty, or DOS would take the Escape that ended the intro at its prompt.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/run_in_dosbox.sh"
dos_check_begin keys_left

dosbox_com "$here/keys_left.S" "$work/KEYSLEFT.COM"
cp "$build/VESNA.EXE" "$work/"

# Each press, held for a second (the keyboard repeats it meanwhile), ends a scene but the hearts,
# which run their full length; held through the logo's end, the tunnel's too. The last is held
# as the intro ends, which waits for its release. The next press comes once the intro has had
# time to leave, so none falls between its exit and the check.
press_escape_until_exit() {
  local i
  while dosbox_running; do
    dosbox_press Escape 1
    for i in $(seq 30); do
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
