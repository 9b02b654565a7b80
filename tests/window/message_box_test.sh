#!/usr/bin/env bash
# Started as from a desktop (a desktop's session, no terminal on any standard stream, none that
# the process belongs to), a card that is refused is said in a message box as well as on standard error, and
# closing the box ends vesna with exit 2.
# Usage: message_box_test.sh PATH/TO/vesna
set -euo pipefail
vesna=$(realpath "$1")

if [ "${2:-}" = --inner ]; then
  work=$3
  export SDL_AUDIODRIVER=dummy
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
  cd "$work"
  XDG_CURRENT_DESKTOP=test setsid "$vesna" bad.vesna </dev/null >out 2>err &
  pid=$!
  id=""
  for _ in $(seq 200); do
    id=$(xwininfo -root -tree | awk '/"vesna"/ { print $1; exit }')
    [ -z "$id" ] && kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  echo "$id" >box
  [ -z "$id" ] || xdotool key --window "$id" Return
  status=0
  timeout 10 tail --pid=$pid -f /dev/null || status=timeout
  [ "$status" = 0 ] && { wait $pid || status=$?; }
  kill $pid 2>/dev/null || true
  echo "$status" >status
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'not a card' >"$work/bad.vesna"
timeout 60 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$vesna" --inner "$work"
fail() {
  echo "message_box_test: $*" >&2
  exit 1
}
[ -n "$(cat "$work/box")" ] || fail "no message box came up (standard error: $(cat "$work/err"))"
[ "$(cat "$work/status")" = 2 ] || fail "exit status $(cat "$work/status"), not 2"
grep -q "not a greeting card" "$work/err" || fail "standard error lacks the refusal"
echo "the refusal came up in a message box; exit 2"
