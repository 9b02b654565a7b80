#!/usr/bin/env bash
# bench/video_speed.sh VESNA [PRESET]: how long --video takes against ffmpeg alone encoding the
# same frames at the same settings. The frames are the run's, saved with --png-dir beforehand;
# ffmpeg reads them, scales them as the preset does and encodes them without sound. Prints
# both times and their ratio (under 1.1: the run keeps up with the encoder). Run it on an idle
# machine; the figures are wall time.
set -euo pipefail
vesna=$(realpath "$1")
preset=${2:-exact}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

case $preset in
  message) size=800x600 rate=125875/3592 every=2 codec=(-c:v libx264 -preset medium -b:v 1152325) ;;
  hd) size=1440x1080 rate=125875/1796 every=1 codec=(-c:v libx264 -preset veryfast -crf 20) ;;
  exact) size=1600x1200 rate=125875/1796 every=1 codec=(-c:v libx264 -preset veryfast -crf 18) ;;
  *) echo "video_speed: no preset $preset" >&2; exit 2 ;;
esac

seconds() { date +%s.%N; }

"$vesna" --headless --png-dir frames >/dev/null
start=$(seconds)
ffmpeg -v error -nostdin -framerate "$rate" -i frames/%06d.png \
  -vf "select=not(mod(n\,$every)),scale=${size/x/:}:flags=neighbor" -pix_fmt yuv420p \
  -colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv "${codec[@]}" \
  -f mp4 -y alone.mp4
alone=$(echo "$(seconds) - $start" | bc)

start=$(seconds)
"$vesna" --video run.mp4 --preset "$preset" --video-cover none >/dev/null 2>&1
run=$(echo "$(seconds) - $start" | bc)

printf '%s: ffmpeg alone %.1f s, --video %.1f s: %.2fx\n' "$preset" "$alone" "$run" \
  "$(echo "$run / $alone" | bc -l)"
