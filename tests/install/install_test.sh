#!/usr/bin/env bash
# Usage: install_test.sh BUILD-DIR SOURCE-DIR
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "$*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/vesna bin/radplay share/man/man6/vesna.6 share/man/man1/radplay.1 \
  share/applications/vesna.desktop share/icons/hicolor/256x256/apps/vesna.png \
  share/mime/packages/vesna.xml \
  share/doc/vesna/LICENSE share/doc/vesna/ASSETS.md share/doc/vesna/OFL.txt share/doc/vesna/OFL-Noto.txt share/doc/vesna/OFL-Unifont.txt \
  share/doc/vesna/bitstream-vera.txt; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/install-deps)"
desktop-file-validate "$prefix/share/applications/vesna.desktop" || fail "the desktop entry is not valid"
[ -z "$(desktop-file-validate "$prefix/share/applications/vesna.desktop")" ] ||
  fail "the desktop entry has hints"

# The entry opens cards: their type, known by name and by their first bytes, is in the entry, and
# the file's name takes the place of %f on vesna's command line, where a card may stand alone.
entry="$prefix/share/applications/vesna.desktop"
grep -qx 'MimeType=application/x-vesna-card;' "$entry" || fail "the entry does not open cards"
grep -qx 'Exec=vesna %f' "$entry" || fail "the entry does not pass the card's name"
grep -qx 'Name\[ru\]=Весна' "$entry" || fail "the entry has no Russian name"
# With the browser build's site installed beside the program, the entry offers its maker.
if [ -f "$prefix/share/vesna/site/maker.html" ]; then
  grep -qx 'Actions=make;' "$entry" || fail "the entry does not offer to make a greeting"
  grep -qxF "Exec=xdg-open \"$prefix/share/vesna/site/maker.html\"" "$entry" ||
    fail "the entry's Make a greeting does not open the installed maker"
fi
command -v update-mime-database >/dev/null || fail "update-mime-database is missing (scripts/install-deps)"
XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime" || fail "the card's MIME type is not valid"
grep -qx 'application/x-vesna-card' "$prefix/share/mime/types" || fail "the card's MIME type is not known"
grep -q ':application/x-vesna-card:\*\.vesna' "$prefix/share/mime/globs2" || fail "*.vesna is not a card"
grep -qa 'VESNACD1' "$prefix/share/mime/magic" || fail "a card is not known by its first bytes"

# Every asset the program is built from is listed with its source and licence.
for f in "$source"/data/*.* "$source"/data/desktop/*.png "$source"/data/title/*.* "$source"/data/shelf/*.*; do
  name=${f#"$source"/}
  case $name in data/*.h | data/*.cpp | data/title/OFL.txt | data/CMakeLists.txt) continue ;; esac
  grep -qF "\`$name\`" "$source/ASSETS.md" || fail "ASSETS.md does not list $name"
done
echo "installed and valid"
