#!/usr/bin/env bash
# whole_frames.sh BUILD: records with DOSBox's own video capture what the screen showed, refresh
# by refresh, while the timing build (VESNATR.EXE /T from BUILD, the timing of VESNA.EXE) runs
# from its opening picture through the greeting (Escape at retrace 3,000) and its exit to the
# text screen after it, at the speeds of a 486DX2-66, a 386DX-40 and a Pentium 100, and holds
# every captured frame, colour indices and DAC, to a whole frame of BUILD's native
# vesna --headless with the same keys, or to a screen of one colour: a frame copied to the
# screen while the display was drawing it shows as a frame half of one and half of the next,
# which the native run never has, and so does a screen whose colours changed while it was drawn.
# Every frame of the native run must be among those captured, too.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/run_in_dosbox.sh"
dos_check_begin whole_frames

keys=esc@3000
runs=(26800 8000 77000)
for cycles in "${runs[@]}"; do
  start_timing_run --capture "$build" "$work/$cycles" "$cycles" "/T /K:$keys"
done
"$build/driver/vesna" --headless --keys "$keys" --trace "$work/native.trace" >/dev/null

wait_for_timing_runs || fail "a DOSBox run failed"
for cycles in "${runs[@]}"; do
  dir=$work/$cycles
  [ ! -s "$dir/FAULTS.TXT" ] || fail "$cycles cycles: $(cat "$dir/FAULTS.TXT")"
  /usr/bin/python3 "$here/captured_frames.py" "$dir"/capture/*.avi >"$dir/captured"
  captured=$(wc -l <"$dir/captured")
  [ "$captured" -gt 0 ] || fail "$cycles cycles: no frame of 320x200 captured"
  # Each frame that is none of the trace's, by its number in the capture and the retrace of
  # the whole frame captured before it. A frame of one colour is any of the trace's with its DAC.
  # DOSBox keeps one palette a frame, from its end, so colours changed while a frame was drawn
  # show on all of it, and every row of it must be what they were meant for.
  awk 'NR == FNR { if (!(($3 " " $4) in at)) at[$3 " " $4] = $1
                   if (!(("- " $4) in at)) at["- " $4] = $1; next }
       { key = $1 " " $2 }
       key in at { last = at[key]; next }
       { print "captured frame " FNR ", after the frame of retrace " last + 0 }' \
    "$work/native.trace" "$dir/captured" >"$dir/torn"
  [ ! -s "$dir/torn" ] ||
    fail "$cycles cycles: $(wc -l <"$dir/torn") of $captured captured frames are no whole frame of the trace, the first:
$(head -n 5 "$dir/torn")"
  awk 'NR == FNR { seen[$1 " " $2] = 1; next } !(($3 " " $4) in seen) && !(("- " $4) in seen) { print $1 }' \
    "$dir/captured" "$work/native.trace" >"$dir/unseen"
  [ ! -s "$dir/unseen" ] ||
    fail "$cycles cycles: the frames of $(wc -l <"$dir/unseen") retraces were not captured, from retrace $(head -n 1 "$dir/unseen")"
  echo "$cycles cycles: $captured frames captured, each a whole frame of the trace or of one" \
    "colour, every one of its $(wc -l <"$work/native.trace") retraces among them"
done
