#!/usr/bin/env bash
# Makes docs/greeting/: five pictures before and after `vesna --picture` (the photograph
# scaled to 4:3 on the left, what the intro shows on the right); the documented greeting over its
# photo with the natural colours and with the default, readable ones; an upright photo
# cropped to its centre and by default; the Polish and the Vietnamese greetings over a photo,
# before and after (natural and readable colours; the centre and the default crop); and the
# example photo that greeting uses.
# Run by hand from the repository's root after a release build:
#   tools/greeting/make_examples.sh
# Needs Debian's python3-skimage (its sample photographs) and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/../.."
vesna=build/release/driver/vesna
photos=/usr/lib/python3/dist-packages/skimage/data
out=docs/greeting
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$out"

# A flat-colour drawing of our own: tulips in a vase under a sun, on two bands of colour.
convert -size 800x600 xc:'#8fd3f4' -fill '#f7e9b0' -draw 'rectangle 0,420 800,600' \
  -fill '#ffd23f' -draw 'circle 650,120 650,50' \
  -stroke '#2e7d32' -strokewidth 10 -draw 'line 400,470 330,230' -draw 'line 400,470 400,200' \
  -draw 'line 400,470 470,240' -stroke none -fill '#43a047' \
  -draw 'ellipse 360,380 22,70 0,360' -draw 'ellipse 440,380 22,70 0,360' \
  -fill '#e53935' -draw 'ellipse 330,200 38,55 0,360' -fill '#ec407a' -draw 'ellipse 400,170 38,55 0,360' \
  -fill '#ab47bc' -draw 'ellipse 470,210 38,55 0,360' \
  -fill '#5c6bc0' -draw 'polygon 330,560 470,560 500,440 300,440' \
  "$scratch/drawing.png"

compare_one() {  # NAME SOURCE: before | after, 640x240
  "$vesna" --picture "$2" --dump-data "$scratch/$1" >/dev/null
  convert "$2" -resize 320x240^ -gravity center -extent 320x240 "$scratch/before.png"
  convert "$scratch/$1/picture.bmp" -filter point -resize 320x240\! "$scratch/after.png"
  convert "$scratch/before.png" "$scratch/after.png" +append -strip "$out/$1.png"
}
compare_one face "$photos/astronaut.png"
compare_one coffee "$photos/coffee.png"
compare_one dusk "$photos/rocket.jpg"
compare_one dark "$photos/hubble_deep_field.jpg"
compare_one drawing "$scratch/drawing.png"
convert "$photos/coffee.png" -quality 88 -strip "$out/coffee.jpg"

screen() {  # OUT.png ARGS...: a frame of the greeting scene at 4:3
  local shot=$1
  shift
  "$vesna" --headless "$@" --keys esc@2,esc-up@3,esc@300,esc-up@301,esc@3600 \
    --screenshot "3500:$scratch/shot.png" >/dev/null
  convert "$scratch/shot.png" -filter point -resize 320x240\! +repage "$shot"
}
# White text over the photo: natural colours (left), the readable default (right).
for style in natural readable; do
  screen "$scratch/$style.png" --text "$out/mum.txt" --picture "$out/coffee.jpg" --picture-style "$style"
done
convert "$scratch/natural.png" "$scratch/readable.png" +append +repage -strip "$out/contrast.png"

# An upright phone photo (9:16, cut from the astronaut's portrait): the photo, the centre
# crop, and the default crop that keeps its upper part.
convert "$photos/astronaut.png" -crop 288x512+110+0 +repage "$scratch/upright.png"
convert "$scratch/upright.png" -resize x240 "$scratch/photo.png"
for focus in centre default; do
  options=()
  [ "$focus" = centre ] && options=(--picture-focus 0.5,0.5)
  "$vesna" --picture "$scratch/upright.png" "${options[@]}" --dump-data "$scratch/$focus" >/dev/null
  convert "$scratch/$focus/picture.bmp" -filter point -resize 320x240\! "$scratch/$focus.png"
done
convert "$scratch/photo.png" "$scratch/centre.png" "$scratch/default.png" +append +repage -strip \
  "$out/crop.png"

# The Polish greeting over the portrait, natural (left) and readable (right); the Vietnamese
# one over the upright photo, cropped to its centre (left) and by default (right): each at the
# frame in which its last line has just risen in whole.
screen_at() {  # RETRACE OUT.png ARGS...
  local retrace=$1 shot=$2
  shift 2
  "$vesna" --headless "$@" --keys esc@2,esc-up@3,esc@300,esc-up@301 \
    --screenshot "$retrace:$scratch/shot.png" >/dev/null
  convert "$scratch/shot.png" -filter point -resize 320x240\! +repage "$shot"
}
for style in natural readable; do
  screen_at 2860 "$scratch/pl-$style.png" --text "$out/babcia.txt" --wrap --center \
    --picture "$photos/astronaut.png" --picture-style "$style"
done
convert "$scratch/pl-natural.png" "$scratch/pl-readable.png" +append +repage -strip "$out/polish.png"
screen_at 2860 "$scratch/vi-centre.png" --text "$out/me.txt" --wrap --center \
  --picture "$scratch/upright.png" --picture-focus 0.5,0.5
screen_at 2860 "$scratch/vi-default.png" --text "$out/me.txt" --wrap --center \
  --picture "$scratch/upright.png"
convert "$scratch/vi-centre.png" "$scratch/vi-default.png" +append +repage -strip \
  "$out/vietnamese.png"
