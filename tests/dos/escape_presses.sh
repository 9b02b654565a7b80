#!/usr/bin/env bash
# escape_presses.sh BUILD: presses Escape as a person would, at timer ticks (VESNATR.EXE /T
# /P:LIST from BUILD in DOSBox), at the speeds of a 486DX2-66 and a 386DX-40 at once: for
# 165 ms (three ticks) in the logo, which must end the logo and not the tunnel (the tunnel's
# set-up takes the 0.77 s a 386 took, so the key is up when the tunnel first reads it), and for
# 55 ms (one tick, under four retraces) in the greeting, which must end the intro at the
# greeting's next look at the keyboard. KEYS.TXT gives each change of the code the program
# read; an Escape at retrace 9,000 ends a run whose tap was lost.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/run_in_dosbox.sh"
dos_check_begin escape_presses

# The logo runs from about tick 49 at either speed; the greeting starts near tick 680 at 26,800
# cycles and near tick 1,900 at 8,000.
runs=("26800 750" "8000 2000")
for run in "${runs[@]}"; do
  read -r cycles tap <<<"$run"
  start_timing_run "$build" "$work/$cycles" "$cycles" \
    "/T /K:esc@9000 /P:esc@60,esc-up@63,esc@$tap,esc-up@$((tap + 1))"
done
wait_for_timing_runs || fail "a DOSBox run failed"
for run in "${runs[@]}"; do
  read -r cycles tap <<<"$run"
  dir=$work/$cycles
  [ ! -s "$dir/FAULTS.TXT" ] || fail "$cycles cycles: $(cat "$dir/FAULTS.TXT")"
  [ -s "$dir/KEYS.TXT" ] && [ -s "$dir/TIMES.TXT" ] || fail "$cycles cycles: no KEYS.TXT or TIMES.TXT"
  # The logo's press: read first at retrace L, which ends the logo; the tunnel's first read,
  # after its set-up, gives the release.
  read -r logo_end code <"$dir/KEYS.TXT"
  [ "$code" = 1 ] || fail "$cycles cycles: the first key read was $code, not Escape"
  [ "$logo_end" -ge 189 ] && [ "$logo_end" -le 700 ] ||
    fail "$cycles cycles: Escape first read at retrace $logo_end, outside the logo"
  read -r next next_code < <(sed -n 2p "$dir/KEYS.TXT")
  [ "$next" = $((logo_end + 1)) ] && [ "$next_code" = 129 ] ||
    fail "$cycles cycles: after Escape at retrace $logo_end the tunnel read $next_code at $next"
  setup=$(awk -v l="$logo_end" '$1 == l { t = $2 } $1 == l + 1 { print $2 - t }' "$dir/TIMES.TXT")
  [ "$setup" -ge 14 ] || fail "$cycles cycles: the tunnel's set-up took $setup ticks"
  # The tap in the greeting ends the intro within the step it fell in.
  read -r last last_code < <(tail -n 1 "$dir/KEYS.TXT")
  end=$(tail -n 1 "$dir/TIMES.TXT" | cut -d' ' -f1)
  tapped=$(awk -v t="$tap" '$2 >= t { print $1; exit }' "$dir/TIMES.TXT")
  [ "$last_code" = 1 ] && [ "$end" -lt 9000 ] && [ "$end" -le $((tapped + 4)) ] ||
    fail "$cycles cycles: the 55 ms tap at tick $tap (retrace $tapped) did not end the greeting (it ended at retrace $end)"
  echo "$cycles cycles: the logo's press ended the logo at retrace $logo_end and the tunnel read" \
    "its release after $setup ticks; the greeting's tap at retrace $tapped ended it at $end"
done
