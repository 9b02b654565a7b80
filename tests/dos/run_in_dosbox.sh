#!/usr/bin/env bash
# run_in_dosbox.sh [--capture] [--during FUNCTION] DIR CYCLES COMMAND...: runs the DOS command
# lines in DIR (mounted as C:) in DOSBox at a fixed speed of CYCLES instructions a millisecond,
# on a virtual display of its own and without sound, and waits until DOSBox has left (at most
# 10 minutes).
#   --capture          DOSBox records the screen from before the first command to its exit, in
#                      DIR/capture/*.avi (a file for each video mode).
#   --during FUNCTION  (when sourced) FUNCTION runs while DOSBox does, from the first command
#                      on, with DOSBOX_PID set; it may press keys with dosbox_press.
# Sourced, it gives run_in_dosbox, dosbox_press and dosbox_running, and start_timing_run with
# wait_for_timing_runs; run, it runs run_in_dosbox.

# The DOSBox window's events: the video capture on F9 (a key without modifiers, as the X
# server takes Ctrl+Alt+F5 for itself), and the keys the tests press. DOSBox's own bindings give
# way to the file's, so every key used is listed.
dosbox_mapper() {
  printf '%s\n' 'hand_video "key 290"' 'key_esc "key 27"' 'key_space "key 32"'
}

dosbox_conf() {
  local dir=$1 cycles=$2 interactive=$3
  shift 3
  cat <<CONF
[sdl]
usescancodes=false
$([ "$interactive" = 0 ] || echo "mapperfile=$dir/dosbox.map")
[dosbox]
machine=svga_s3
memsize=16
captures=$dir/capture
[cpu]
core=normal
cputype=386
cycles=fixed $cycles
[mixer]
nosound=true
[dos]
xms=false
ems=false
umb=false
[autoexec]
mount c "$dir"
c:
CONF
  # Keys pressed through the window wait until it takes them: PAUSE ends at the first.
  [ "$interactive" = 0 ] || echo PAUSE
  printf '%s\n' "$@" exit
}

# dosbox_press KEY [SECONDS]: presses KEY (an X key name) in the DOSBox window, for SECONDS
# (0.1 unless given).
dosbox_press() {
  xdotool keydown "$1"
  sleep "${2:-0.1}"
  xdotool keyup "$1"
}

dosbox_running() { kill -0 "$DOSBOX_PID" 2>/dev/null; }

# With the pointer over the window its keys go to DOSBox. The capture starts before the
# commands do (the file appears with its first frame), then a key ends the PAUSE.
dosbox_start_commands() {
  local dir=$1 capture=$2 window="" i
  for i in $(seq 100); do
    window=$(xdotool search --class dosbox 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    dosbox_running || return 1
    sleep 0.1
  done
  [ -n "$window" ] || { echo "run_in_dosbox: no DOSBox window" >&2; return 1; }
  sleep 1  # keys sent while DOSBox still sets its window up may be lost
  xdotool mousemove --window "$window" 100 100
  if [ "$capture" = 1 ]; then
    dosbox_press F9
    for i in $(seq 100); do
      compgen -G "$dir/capture/*.avi" >/dev/null && break
      sleep 0.1
    done
    compgen -G "$dir/capture/*.avi" >/dev/null ||
      { echo "run_in_dosbox: DOSBox's video capture did not start" >&2; return 1; }
  fi
  dosbox_press space
}

run_in_dosbox() {
  local capture=0 during=""
  while [ $# -gt 0 ]; do
    case $1 in
      --capture) capture=1 ;;
      --during) during=$2; shift ;;
      *) break ;;
    esac
    shift
  done
  local dir cycles interactive=0
  dir=$(cd "$1" && pwd)
  cycles=$2
  shift 2
  [ "$capture" = 0 ] && [ -z "$during" ] || interactive=1
  [ "$interactive" = 0 ] || dosbox_mapper >"$dir/dosbox.map"
  [ "$capture" = 0 ] || mkdir -p "$dir/capture"
  dosbox_conf "$dir" "$cycles" "$interactive" "$@" >"$dir/dosbox.conf"
  # A display of its own, at a number chosen at random above those other servers take first:
  # a server that cannot take its number ends at once and another is tried, and DOSBox, should
  # it still fail to reach the display, leaves at once and is started again.
  local attempt xvfb_pid display status
  for attempt in 1 2 3 4 5; do
    exec 3< <(Xvfb ":$((300 + RANDOM % 600))" -displayfd 4 -screen 0 800x600x24 -nolisten tcp \
      4>&1 2>/dev/null & echo "pid $!")
    read -r _ xvfb_pid <&3
    display=""
    read -r display <&3 || true
    if [ -n "$display" ]; then
      status=0
      DISPLAY=:$display SDL_AUDIODRIVER=dummy timeout 600 dosbox -conf "$dir/dosbox.conf" \
        -noconsole >"$dir/dosbox.log" 2>&1 &
      DOSBOX_PID=$!
      if [ "$interactive" = 1 ]; then
        (
          export DISPLAY=:$display DOSBOX_PID
          dosbox_start_commands "$dir" "$capture" && { [ -z "$during" ] || "$during"; }
        ) || { kill "$DOSBOX_PID" 2>/dev/null || true; }
      fi
      wait "$DOSBOX_PID" || status=$?
      kill "$xvfb_pid" 2>/dev/null || true
      grep -q "Can't init SDL" "$dir/dosbox.log" || return $status
    fi
    echo "run_in_dosbox: no display on attempt $attempt" >&2
  done
  return 1
}

# start_timing_run [--capture] BUILD DIR CYCLES ARGUMENTS: runs the trace build VESNATR.EXE
# ARGUMENTS from BUILD in DIR (made for it) in the background, with DOSBox's video capture if
# asked; DIR/FAULTS.TXT says when it failed. wait_for_timing_runs waits for every run started
# so, and fails when DOSBox failed in any.
timing_runs=()
start_timing_run() {
  local options=()
  [ "$1" != --capture ] || { options+=(--capture); shift; }
  local build=$1 dir=$2 cycles=$3
  mkdir "$dir"
  cp "$build/VESNATR.EXE" "$dir/"
  run_in_dosbox "${options[@]}" "$dir" "$cycles" "VESNATR.EXE $4 > OUT.TXT" \
    "IF ERRORLEVEL 1 ECHO VESNATR ended with an exit code other than 0 >> FAULTS.TXT" &
  timing_runs+=($!)
}

wait_for_timing_runs() {
  local run failed=0
  for run in "${timing_runs[@]}"; do wait "$run" || failed=1; done
  timing_runs=()
  return $failed
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  run_in_dosbox "$@"
fi
