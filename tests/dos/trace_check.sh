#!/usr/bin/env bash
# trace_check.sh BUILD: runs VESNATR.EXE from BUILD in DOSBox with Escape held from the first
# retrace (twice in a row, as from one DOS prompt) and with Escape pressed at retrace 300 and
# 700 and let go at the next (400 frames of the tunnel), then pressed in the hearts at 2,500,
# and holds each run to BUILD's native vesna --headless with the same keys: the trace
# and the credits identical; the register log identical for the main flow's writes and for
# every tick both runs reached (the real PC's ticks fall against its retraces as its speed
# lets them, so one run may reach more ticks than the other before Escape).
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/run_in_dosbox.sh"
dos_check_begin trace_check
cp "$build/VESNATR.EXE" "$work/"

runs=("esc@1" "esc@1" "esc@300,esc-up@301,esc@700,esc-up@701,esc@2500")
commands=()
for i in "${!runs[@]}"; do
  commands+=("VESNATR.EXE /K:${runs[$i]} > OUT$i.TXT"
             "IF ERRORLEVEL 1 ECHO run $i: VESNATR ended with an exit code other than 0 >> FAULTS.TXT"
             "REN TRACE.TXT TRACE$i.TXT" "REN OPL.TXT OPL$i.TXT")
done
run_in_dosbox "$work" 200000 "${commands[@]}"
[ ! -s "$work/FAULTS.TXT" ] || fail "$(cat "$work/FAULTS.TXT")"
for i in "${!runs[@]}"; do
  keys=${runs[$i]}
  [ -s "$work/TRACE$i.TXT" ] || fail "run $i ($keys): no TRACE.TXT"
  "$build/driver/vesna" --headless --keys "$keys" --trace "$work/native$i.trace" \
    --opl-log "$work/native$i.opl" >"$work/native$i.out"
  cmp "$work/native$i.trace" "$work/TRACE$i.TXT" || fail "run $i ($keys): the traces differ"
  iconv -f CP866 -t UTF-8 "$work/OUT$i.TXT" | cmp - "$work/native$i.out" ||
    fail "run $i ($keys): the credits differ"
  for side in "native$i.opl" "OPL$i.TXT"; do
    awk '$1 == 0' "$work/$side" >"$work/$side.main"
    awk '$1 != 0 { print $1 }' "$work/$side" | tail -n 1 >"$work/$side.last"
  done
  cmp "$work/native$i.opl.main" "$work/OPL$i.TXT.main" ||
    fail "run $i ($keys): the main flow's register writes differ"
  last=$(sort -n "$work/native$i.opl.last" "$work/OPL$i.TXT.last" | head -n 1)
  [ "${last:-0}" -gt 0 ] || fail "run $i ($keys): no tick wrote a register"
  for side in "native$i.opl" "OPL$i.TXT"; do
    awk -v last="$last" '$1 != 0 && $1 <= last' "$work/$side" >"$work/$side.ticks"
  done
  cmp "$work/native$i.opl.ticks" "$work/OPL$i.TXT.ticks" ||
    fail "run $i ($keys): the register writes of ticks 1-$last differ"
  echo "run $i ($keys): $(wc -l <"$work/TRACE$i.TXT") trace lines identical;" \
    "register writes identical for ticks 1-$last" \
    "(native $(cat "$work/native$i.opl.last"), DOS $(cat "$work/OPL$i.TXT.last"))"
done
