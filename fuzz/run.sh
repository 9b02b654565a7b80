#!/bin/sh
# Builds the fuzzers with clang in BUILD_DIR and runs each for its share of SECONDS (default
# 60): the module and the picture fuzzers a third each, the text and the card fuzzers a sixth,
# seeded with the committed modules and greeting files of their kind. Any finding fails the run.
# Usage: fuzz/run.sh BUILD_DIR [SECONDS]
set -eu
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [SECONDS]" >&2
  exit 2
fi
build=$1
seconds=${2:-60}
case $seconds in
  '' | *[!0-9]*) echo "$0: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac
source_dir=$(cd "$(dirname "$0")/.." && pwd)

# The whole tree is built with the fuzzer's sanitizers and its coverage instrumentation, so
# that the fuzzers see their way through the validator, the player and the converters.
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVESNA_SANITIZE=address,undefined \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$source_dir/fuzz/ignorelist.txt" \
  -DVESNA_BENCH=OFF -DVESNA_WINDOW=OFF >/dev/null
cmake --build "$build" --target music_fuzz text_fuzz card_fuzz picture_fuzz

# Each fuzzer's seeds are the committed files of its kind; new inputs go to scratch corpora.
greeting=$source_dir/tests/fixtures/greeting
for kind in music text card picture; do
  mkdir -p "$build/${kind}_corpus" "$build/${kind}_seeds"
done
cp "$source_dir"/tests/fixtures/music/*.rad "$build/music_seeds/"
cp "$greeting"/*.txt "$build/text_seeds/"
cp "$greeting"/*.vesna "$build/card_seeds/"
cp "$greeting"/*.png "$greeting"/*.jpg "$greeting"/*.bmp "$build/picture_seeds/"

# KIND MAX_LEN SECONDS: one fuzzer's run, with the runs it made a second in its last line.
fuzz() {
  "$build/fuzz/$1_fuzz" -max_total_time="$3" -max_len="$2" -timeout=20 \
    -artifact_prefix="$build/$1-" -print_final_stats=1 "$build/$1_corpus" "$build/$1_seeds" \
    2>"$build/$1.log" || { tail -n 60 "$build/$1.log" >&2; exit 1; }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$1.log")
  echo "$1_fuzz: $runs runs in $3 s ($((runs / $3)) a second)"
}
fuzz music 65536 $((seconds / 3))
fuzz picture 70000 $((seconds / 3))
fuzz text 8192 $((seconds / 6))
fuzz card 16384 $((seconds / 6))
