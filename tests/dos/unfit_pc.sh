#!/usr/bin/env bash
# unfit_pc.sh BUILD: runs VESNA.EXE from BUILD in DOSBox on PCs it cannot run on, where it must
# say why at once: on an EGA that it needs a VGA, with error level 1; with 200 KiB of the
# conventional memory taken (LOADFIX), how much it needs and how much there is.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/run_in_dosbox.sh"
dos_check_begin unfit_pc

mkdir "$work/ega" "$work/memory"
cp "$build/VESNA.EXE" "$work/ega/"
cp "$build/VESNA.EXE" "$work/memory/"
run_in_dosbox --machine ega "$work/ega" 26800 "VESNA.EXE > OUT.TXT" \
  "IF ERRORLEVEL 1 ECHO 1 > LEVEL.TXT" || fail "DOSBox failed"
said=$(tr -d '\r' <"$work/ega/OUT.TXT")
[ "$said" = "vesna needs a VGA." ] || fail "on an EGA VESNA.EXE said: $said"
[ -s "$work/ega/LEVEL.TXT" ] || fail "on an EGA VESNA.EXE ended with error level 0"
run_in_dosbox "$work/memory" 26800 "LOADFIX -200 VESNA.EXE > OUT.TXT" || fail "DOSBox failed"
# LOADFIX says what it took and gave back around the program's own line.
said=$(tr -d '\r' <"$work/memory/OUT.TXT" | grep -v "^200 kb ")
[[ $said =~ ^"vesna needs "[0-9]+" KiB of conventional memory and has "[0-9]+" KiB."$ ]] ||
  fail "with 200 KiB taken VESNA.EXE said: $said"
echo "on an EGA VESNA.EXE says it needs a VGA and ends with error level 1;" \
  "with 200 KiB taken: $said"
