#!/usr/bin/env bash
# default_speed.sh BUILD: runs the timing build (VESNATR.EXE /T from BUILD) in DOSBox as most
# people run it, with its own defaults for the processor (core=auto, cycles=auto: 3,000
# instructions a millisecond in real mode), Escape at retrace 6,300, and holds the music's clock
# in TIMES.TXT to the display's: the timer ticks at 18.2 a second whatever the frame loop does,
# never eight retraces (two ticks and more) without one, and by retrace 6,200 1,625 of them
# (the 88.5 s of the retraces and those before the first), within 1 %.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/run_in_dosbox.sh"
dos_check_begin default_speed

start_timing_run "$build" "$work/run" default "/T /K:esc@6300"
wait_for_timing_runs || fail "the DOSBox run failed"
times=$work/run/TIMES.TXT
[ ! -s "$work/run/FAULTS.TXT" ] || fail "$(cat "$work/run/FAULTS.TXT")"
[ -s "$times" ] || fail "no TIMES.TXT"
stall=$(awk 'NR > 1 && $2 == ticks { if (++same == 8) { print start; exit } next }
             { ticks = $2; start = $1; same = 0 }' "$times")
[ -z "$stall" ] || fail "no timer tick for eight retraces from retrace $stall"
ticks=$(awk '$1 == 6200 { print $2 }' "$times")
[ -n "$ticks" ] || fail "the run did not reach retrace 6,200"
[ "$ticks" -ge 1609 ] && [ "$ticks" -le 1641 ] ||
  fail "$ticks timer ticks by retrace 6,200, not 1,625 within 1 %"
echo "DOSBox's defaults: a timer tick at least every eight retraces, $ticks by retrace 6,200"
