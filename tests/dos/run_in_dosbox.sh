#!/usr/bin/env bash
# run_in_dosbox.sh [--capture] [--during FUNCTION] [--machine TYPE] DIR CYCLES COMMAND...: runs
# the DOS command
# lines in DIR (mounted as C:) in DOSBox at a fixed speed of CYCLES instructions a millisecond
# (or, with "default", at DOSBox's own choice of processor and speed), on a virtual display of
# its own and without sound, and waits until DOSBox has left. At most as many DOSBox run at once
# as the machine has processors for this one: the others wait for a place, held as locks on the
# files of VESNA_DOSBOX_SLOTS (a folder, made when missing), which every run sharing the machine
# names alike. Every figure the tests take is in DOSBox's own time, so a slow host changes only
# how long they take.
#   --capture          DOSBox records the screen from before the first command to its exit, in
#                      DIR/capture/*.avi (a file for each video mode).
#   --during FUNCTION  (when sourced) FUNCTION runs while DOSBox does, from the first command
#                      on, with DOSBOX_PID set; it may press keys with dosbox_press.
#   --machine TYPE     DOSBox's machine= (svga_s3, a VGA, unless given).
# Sourced, it gives run_in_dosbox, dosbox_press and dosbox_running, start_timing_run with
# wait_for_timing_runs, dosbox_com, and dos_check_begin with fail; run, it runs run_in_dosbox.

: "${VESNA_DOSBOX_SLOTS:=${TMPDIR:-/tmp}/vesna-dosbox-slots-$(id -u)}"

# The DOSBox window's events: the video capture on F9 (a key without modifiers, as the X
# server takes Ctrl+Alt+F5 for itself), and the keys the tests press. DOSBox's own bindings give
# way to the file's, so every key used is listed.
dosbox_mapper() {
  printf '%s\n' 'hand_video "key 290"' 'key_esc "key 27"' 'key_space "key 32"'
}

# The processor at CYCLES instructions a millisecond, or with "default" DOSBox's own choice
# (cycles=auto: 3,000 a millisecond in real mode).
dosbox_cpu() {
  [ "$1" = default ] || printf '%s\n' '[cpu]' core=normal cputype=386 "cycles=fixed $1"
}

dosbox_conf() {
  local dir=$1 cycles=$2 interactive=$3 machine=$4
  shift 4
  cat <<CONF
[sdl]
usescancodes=false
$([ "$interactive" = 0 ] || echo "mapperfile=$dir/dosbox.map")
[dosbox]
machine=$machine
memsize=16
captures=$dir/capture
$(dosbox_cpu "$cycles")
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
  [ "$interactive" = 0 ] || printf '%s\n' PAUSE 'ECHO started> STARTED.TXT'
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

# dosbox_wait_for TEST SECONDS: waits while DOSBox runs until TEST succeeds, for at most SECONDS
# (with none given, for as long as DOSBox runs).
dosbox_wait_for() {
  local test=$1 tenths=$((${2:-0} * 10)) i=0
  until eval "$test"; do
    dosbox_running || return 1
    [ "$tenths" = 0 ] || [ $((i += 1)) -le "$tenths" ] || return 1
    sleep 0.1
  done
}

# dosbox_press_until KEY TEST: presses KEY until TEST succeeds: a key sent while DOSBox still
# sets its window up is lost, and each press is given ten seconds to take effect.
dosbox_press_until() {
  while dosbox_running; do
    dosbox_press "$1"
    dosbox_wait_for "$2" 10 && return 0
  done
  return 1
}

# With the pointer over the window its keys go to DOSBox. The capture starts before the
# commands do (the file appears with its first frame), then a key ends the PAUSE, after which
# DOSBox writes STARTED.TXT.
dosbox_start_commands() {
  local dir=$1 capture=$2 window=""
  # DOSBox leaves at once when its SDL cannot open the display, and is started again.
  dosbox_wait_for 'window=$(xdotool search --onlyvisible --class dosbox 2>/dev/null | head -n 1) &&
    [ -n "$window" ]' || return 1
  xdotool mousemove --window "$window" 100 100
  if [ "$capture" = 1 ]; then
    dosbox_press_until F9 'compgen -G "$dir/capture/*.avi" >/dev/null' ||
      { echo "run_in_dosbox: DOSBox's video capture did not start" >&2; return 1; }
  fi
  dosbox_press_until space '[ -e "$dir/STARTED.TXT" ]' ||
    { echo "run_in_dosbox: DOSBox did not take the key that starts the commands" >&2; return 1; }
}

# dosbox_take_slot: waits for one of the places for a DOSBox run and holds it on descriptor 9
# until the shell that called it ends or closes the descriptor.
dosbox_take_slot() {
  local slots i
  slots=$(nproc)
  mkdir -p "$VESNA_DOSBOX_SLOTS"
  while :; do
    for ((i = 0; i < slots; ++i)); do
      exec 9>>"$VESNA_DOSBOX_SLOTS/$i"
      flock -n 9 && return 0
    done
    sleep 0.5
  done
}

# dosbox_display: starts a virtual display at a number of its own choosing and prints
# "PID NUMBER" once it takes clients.
dosbox_display() {
  local pid display
  exec 3< <(Xvfb -displayfd 4 -screen 0 800x600x24 -nolisten tcp 4>&1 9>&- 2>/dev/null &
    echo "$!")
  read -r pid <&3
  read -r display <&3 || true
  exec 3<&-
  [ -n "$display" ] || { kill "$pid" 2>/dev/null; return 1; }
  echo "$pid $display"
}

# Under a loaded host DOSBox's SDL at times fails to open a display that takes other clients;
# it then leaves at once, and another start on the same display gets through.
dosbox_sdl_failed() { grep -q "Can't init SDL" "$1/dosbox.log"; }

run_in_dosbox() {
  local capture=0 during="" machine=svga_s3
  while [ $# -gt 0 ]; do
    case $1 in
      --capture) capture=1 ;;
      --during) during=$2; shift ;;
      --machine) machine=$2; shift ;;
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
  dosbox_conf "$dir" "$cycles" "$interactive" "$machine" "$@" >"$dir/dosbox.conf"
  (
    dosbox_take_slot
    local xvfb_pid display status starts=0 tries=0
    until read -r xvfb_pid display < <(dosbox_display); do
      [ $((starts += 1)) -lt 20 ] || { echo "run_in_dosbox: no virtual display starts" >&2; exit 1; }
      sleep 1
    done
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    while :; do
      status=0
      # The time limit is only for a run that hangs: it lies far beyond any test's run.
      DISPLAY=:$display SDL_AUDIODRIVER=dummy timeout 3600 dosbox -conf "$dir/dosbox.conf" \
        -noconsole >"$dir/dosbox.log" 2>&1 9>&- &
      DOSBOX_PID=$!
      if [ "$interactive" = 1 ]; then
        (
          export DISPLAY=:$display DOSBOX_PID
          dosbox_start_commands "$dir" "$capture" && { [ -z "$during" ] || "$during"; }
        ) 9>&- || { kill "$DOSBOX_PID" 2>/dev/null || true; }
      fi
      wait "$DOSBOX_PID" || status=$?
      dosbox_sdl_failed "$dir" || break
      [ $((tries += 1)) -lt 100 ] ||
        { echo "run_in_dosbox: DOSBox could not open its display in 100 starts" >&2; exit 1; }
      rm -rf "$dir/STARTED.TXT" "$dir/capture"
      [ "$capture" = 0 ] || mkdir -p "$dir/capture"
      sleep 1
    done
    [ "$status" != 124 ] || echo "run_in_dosbox: DOSBox ran for an hour and was stopped" >&2
    exit "$status"
  )
}

# dos_check_begin NAME: the start of a check: a scratch folder in $work, removed at the exit
# unless KEEP is set, and fail MESSAGE, which ends the check saying "NAME: MESSAGE".
dos_check_begin() {
  dos_check_name=$1
  work=$(mktemp -d)
  [ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
}

fail() {
  echo "$dos_check_name: $*" >&2
  exit 1
}

# dosbox_com SOURCE.S FILE.COM: assembles a .COM program, the code alone loaded at 100h.
dosbox_com() {
  clang-14 --target=i386-unknown-none -c "$1" -o "$2.o"
  ld.lld-14 -m elf_i386 -Ttext=0x100 -e _start --oformat binary "$2.o" -o "$2"
  rm "$2.o"
}

# start_timing_run [--capture] BUILD DIR CYCLES ARGUMENTS: runs the trace build VESNATR.EXE
# ARGUMENTS from BUILD in DIR (made for it) in the background, with DOSBox's video capture if
# asked, which goes on for two seconds of the text screen after it; DIR/FAULTS.TXT says when it
# failed. wait_for_timing_runs waits for every run started so, and fails when DOSBox failed in
# any.
timing_runs=()
start_timing_run() {
  local options=() after=()
  if [ "$1" = --capture ]; then
    options+=(--capture)
    after+=(LINGER.COM)
    shift
  fi
  local build=$1 dir=$2 cycles=$3
  mkdir "$dir"
  cp "$build/VESNATR.EXE" "$dir/"
  [ ${#after[@]} = 0 ] || dosbox_com "$(dirname "${BASH_SOURCE[0]}")/linger.S" "$dir/LINGER.COM"
  run_in_dosbox "${options[@]}" "$dir" "$cycles" "VESNATR.EXE $4 > OUT.TXT" \
    "IF ERRORLEVEL 1 ECHO VESNATR ended with an exit code other than 0 >> FAULTS.TXT" \
    "${after[@]}" &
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
