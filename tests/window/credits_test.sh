#!/usr/bin/env bash
# Started with no terminal on any standard stream (as from the desktop), the window shows the
# credits as the PC's text screen once the intro is over, light grey on black, until a key is
# pressed; they still go to standard output. Pausing says so in the window's title.
# Usage: credits_test.sh PATH/TO/vesna
set -euo pipefail
vesna=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

if [ "${2:-}" = --inner ]; then
  work=$3
  export SDL_AUDIODRIVER=dummy
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
  cd "$work"
  # Escape held from the start: the shortest run, 1,282 frames (18 s).
  "$vesna" --scale 1 --keys esc@1 </dev/null >"$work/out" 2>"$work/err" &
  pid=$!
  id=$(timeout 20 xdotool search --sync --name '^vesna$' | head -n 1)
  xdotool windowfocus --sync "$id" key space
  sleep 0.3
  xdotool getwindowname "$id" >"$work/titles"
  xdotool key p
  sleep 0.3
  xdotool getwindowname "$id" >>"$work/titles"
  for _ in $(seq 600); do
    grep -q "Who made this intro:" "$work/out" 2>/dev/null && break
    sleep 0.1
  done
  sleep 0.5
  /usr/bin/import -window "$id" "$work/credits.png"
  kill -0 $pid 2>/dev/null && echo running >"$work/after-credits"
  xdotool windowfocus --sync "$id" key a
  status=0
  timeout 5 tail --pid=$pid -f /dev/null || status=timeout
  [ "$status" = 0 ] && { wait $pid || status=$?; }
  echo "$status" >"$work/status"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" "$here/credits_test.sh" "$vesna" --inner "$work"

fail() { echo "$*"; exit 1; }
[ "$(cat "$work/status")" = 0 ] || fail "exit status $(cat "$work/status") after a key: $(cat "$work/err")"
printf 'vesna (paused)\nvesna\n' | cmp -s - "$work/titles" || fail "titles: $(cat "$work/titles")"
[ -f "$work/after-credits" ] || fail "the window closed without showing the credits"
grep -q "Who made this intro:" "$work/out" || fail "no credits on stdout"
# The text screen: nothing but black and the DOS light grey, and enough grey for the lines.
colours=$(/usr/bin/convert "$work/credits.png" -format %c histogram:info:- | sed -E 's/.*(#[0-9A-F]{6}).*/\1/' | sort | tr '\n' ' ')
[ "$colours" = "#000000 #AAAAAA " ] || fail "the window shows colours $colours"
grey=$(/usr/bin/convert "$work/credits.png" -format %c histogram:info:- | grep AAAAAA | sed -E 's/^ *([0-9]+):.*/\1/')
[ "$grey" -gt 500 ] || fail "only $grey grey pixels on the text screen"
echo "credits shown in the window: $grey grey pixels"
