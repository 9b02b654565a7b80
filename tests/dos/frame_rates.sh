#!/usr/bin/env bash
# frame_rates.sh BUILD [DOC]: runs the timing build (VESNATR.EXE /T from BUILD) in DOSBox at
# the speeds of three machine classes at once, every scene whole and Escape at retrace 3,000
# (in the greeting). From TIMES.TXT, counted in DOSBox's own time (its timer's ticks), it works
# out each scene's frames a second and the time the tunnel's set-up took, and holds them: at
# 26,800 and 77,000 cycles every scene at the display's 70 frames a second and the greeting's
# text at its full 17.5 rows a second; at 8,000 cycles the tunnel and the hearts at nearly every
# second retrace, the logo at every third and the text at its full rate; the set-up at least the
# 0.77 s the native program charges.
# It prints the table of rates, and with DOC (docs/dos.md) checks that DOC holds it.
set -euo pipefail
build=$(cd "$1" && pwd)
readme=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/run_in_dosbox.sh"
dos_check_begin frame_rates

# The scenes' retraces in a run without keys: the logo's 512 frames from retrace 189 to 700,
# the tunnel's 768 to 1,468, the hearts' 1,024 to 2,492; the picture's fade-in takes the next 64.
logo_end=700
tunnel_end=1468
last=3000
classes=("8000 8,000 386DX-40" "26800 26,800 486DX2-66" "77000 77,000 Pentium_100")
for class in "${classes[@]}"; do
  cycles=${class%% *}
  start_timing_run "$build" "$work/$cycles" "$cycles" "/T /K:esc@$last"
done
wait_for_timing_runs || fail "a DOSBox run failed"

# The greeting is measured from a few retraces after its fade-in.
rates() {
  awk -v logo_end=$logo_end -v tunnel_end=$tunnel_end -v class="$2" -v cycles="$3" '
    { ticks[$1] = $2; last = $1 }
    function rate(a, b) { return (b - a) * 18.2065 / (ticks[b] - ticks[a]) }
    END {
      hearts_end = tunnel_end + 1024
      greeting = hearts_end + 70
      setup = (ticks[logo_end + 1] - ticks[logo_end]) / 18.2065
      printf "| %s (%s cycles) | %.1f | %.1f | %.1f | %.1f | %.2f s |\n", class, cycles,
        rate(189, logo_end), rate(logo_end + 1, tunnel_end), rate(tunnel_end + 1, hearts_end),
        rate(greeting, last) / 4, setup
      printf "%d %.3f %.2f %.2f %.2f %.2f\n", last, setup, rate(189, logo_end),
        rate(logo_end + 1, tunnel_end), rate(tunnel_end + 1, hearts_end),
        rate(greeting, last) / 4 > "/dev/stderr"
    }' "$1"
}

# At least: the rates measured, less the margin of the timer's ticks (a rate counted in them may
# be off by a few tenths). At 26,800 cycles and more every frame is drawn before the next
# retrace, the display's 70.09 frames a second; at 8,000 cycles every frame of the logo before
# the third, 23.36 a second, and nearly every one of the tunnel and the hearts before the second.
least() {
  case $1 in
    8000) echo "23.2 34.3 34.3 17.4" ;;
    *) echo "69.6 69.6 69.6 17.4" ;;
  esac
}

table="| machine class (DOSBox cycles) | logo | tunnel | hearts | text rows/s (17.5) | tunnel set-up |
|---|---|---|---|---|---|"
for class in "${classes[@]}"; do
  read -r cycles shown name <<<"$class"
  dir=$work/$cycles
  [ ! -s "$dir/FAULTS.TXT" ] || fail "$cycles cycles: $(cat "$dir/FAULTS.TXT")"
  [ -s "$dir/TIMES.TXT" ] || fail "$cycles cycles: no TIMES.TXT"
  line=$(rates "$dir/TIMES.TXT" "${name//_/ }" "$shown" 2>"$dir/figures")
  table+=$'\n'"$line"
  read -r end setup logo_rate tunnel_rate hearts_rate rows <"$dir/figures"
  [ "$end" = "$last" ] || fail "$cycles cycles: the run ended at retrace $end, not $last"
  awk -v s="$setup" 'BEGIN { exit !(s >= 0.768 && s < 1.0) }' ||
    fail "$cycles cycles: the tunnel's set-up took $setup s, not 0.77 s"
  read -r logo_least tunnel_least hearts_least rows_least <<<"$(least "$cycles")"
  awk -v l="$logo_rate" -v t="$tunnel_rate" -v h="$hearts_rate" -v r="$rows" \
    -v ll="$logo_least" -v tl="$tunnel_least" -v hl="$hearts_least" -v rl="$rows_least" \
    'BEGIN { exit !(l >= ll && t >= tl && h >= hl && r >= rl) }' ||
    fail "$cycles cycles: logo $logo_rate, tunnel $tunnel_rate, hearts $hearts_rate frames a second, text $rows rows a second; at least $logo_least, $tunnel_least, $hearts_least and $rows_least"
done
echo "$table"
# The documented table is the one measured, each figure within 3 % (a change anywhere in the
# program moves where the timer's ticks fall a little).
if [ -n "$readme" ]; then
  in_readme=$(awk '/^\| machine class \(DOSBox cycles\)/ { on = 1 } on && /^\|/ { print; next }
                   on { exit }' "$readme")
  paste -d '\n' <(echo "$in_readme") <(echo "$table") | awk -F'|' '
    NR % 2 == 1 { split($0, readme, "|"); rows = $2; next }
    {
      if ($2 != rows) bad = 1
      for (i = 3; i < NF; ++i) {
        r = readme[i] + 0; m = $i + 0
        if (r != m && (m == 0 || (r - m) / m > 0.03 || (m - r) / m > 0.03)) bad = 1
      }
    }
    END { exit bad }' ||
    fail "the table of frame rates in $readme is not the one measured; it should read:
$table"
fi
