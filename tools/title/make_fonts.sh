#!/bin/sh
# Cuts the bold fonts a title of one's own is drawn in down to the characters a greeting may
# use, and writes them into data/title/. Run by hand; the build embeds the files it writes.
# Needs Debian's fonts-noto-core, fonts-noto-cjk and python3-fonttools.
set -eu
out=${1:-$(dirname "$0")/../../data/title}
noto=/usr/share/fonts/truetype/noto
cjk=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
subset() {
  /usr/bin/python3 -m fontTools.subset "$@" --no-hinting --layout-features='' \
    --name-IDs='*' --notdef-outline --drop-tables+=GSUB,GPOS,DSIG
}
mkdir -p "$out"
# Latin with every accent (Vietnamese too), Greek, Cyrillic, punctuation and signs.
subset "$noto/NotoSans-Bold.ttf" --output-file="$out/NotoSans-Bold.ttf" \
  --unicodes='U+0020-024F,U+0259,U+02BB-02BC,U+02C6-02DD,U+0300-036F,U+0370-03FF,U+0400-052F,U+1E00-1EFF,U+1F00-1FFF,U+2010-205E,U+20A0-20BF,U+2116,U+2122'
subset "$noto/NotoSansGeorgian-Bold.ttf" --output-file="$out/NotoSansGeorgian-Bold.ttf" \
  --unicodes='U+10A0-10FF,U+1C90-1CBF,U+2D00-2D2F'
subset "$noto/NotoSansArmenian-Bold.ttf" --output-file="$out/NotoSansArmenian-Bold.ttf" \
  --unicodes='U+0530-058F,U+FB13-FB17'
# Chinese: the hanzi of GB 2312; Japanese: the kanji of JIS X 0208 and the kana; Korean: the
# hangul of KS X 1001; and the punctuation and full-width forms the three share.
unicodes=$(mktemp)
trap 'rm -f "$unicodes"' EXIT
/usr/bin/python3 - >"$unicodes" <<'PY'
def table(codec, rows):
    found = set()
    for row in rows:
        for cell in range(0xA1, 0xFF):
            try:
                found.add(ord(bytes([row, cell]).decode(codec)))
            except UnicodeDecodeError:
                pass
    return found
wide = table("gb2312", range(0xB0, 0xF8)) | table("euc_jp", range(0xB0, 0xF5)) | \
    table("euc_kr", range(0xB0, 0xC9))
wide |= set(range(0x3000, 0x3100)) | set(range(0xFF01, 0xFF5F))
print("\n".join("U+%04X" % c for c in sorted(wide)))
PY
subset "$cjk" --font-number=2 --unicodes-file="$unicodes" --output-file="$out/NotoSansCJKsc-Bold.otf"
