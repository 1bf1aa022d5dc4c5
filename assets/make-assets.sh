#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# Regenerates the generated files in this folder; the build runs it as the target make_assets
# (`cmake --build build --target make_assets`), which gives it the program's texts as lupdate
# extracts them from ../editor, Qt's Chinese texts and the characters of what Qt writes about time
# zones in Chinese (zone-chars.cpp), all of this machine's Qt, made by ./CMakeLists.txt, and the
# characters the newer Debian release's Qt writes (its texts and zone names of its own), committed
# in newer-release-chars.txt, so that no root is needed here (the target newer_release_chars remakes
# that file inside the newer release's system):
#
#   bash assets/make-assets.sh <program texts .ts> <Qt's Chinese texts .ts>... --chars <characters>...
#
# A file of characters holds them on lines of their own (white space does not count); a line that
# starts with "# " is a comment.
#
#   kelmora.ico, icons/{16,32,48,64,128,256}.png   the application icon, rendered from kelmora.svg
#   banner.jpg              640x165 header picture of the main window, rendered from banner.svg
#   texts.ts                every text of the program, as lupdate extracts it from ../editor
#   fonts/KelmoraUI.otf     subset of "Noto Sans Mono CJK SC" with every character the program shows
#   fonts/OFL.txt           the font's copyright and license, the fonts-noto-cjk package's own file
#
# The generated files are committed, so an ordinary build needs none of the tools below.
# Running this script needs these Debian packages:
#
#   librsvg2-bin           rsvg-convert
#   icoutils               icotool
#   imagemagick            convert (palette images of the icon, JPEG of the banner)
#   fonts-dejavu-core      DejaVu Sans Bold, the banner's lettering
#   fonts-noto-cjk         NotoSansCJK-Regular.ttc and its copyright file
#   python3, python3-fonttools
#   qt6-l10n-tools         lupdate, lconvert (for the build's texts)
#   qt6-translations-l10n  qtbase_zh_CN.qm, Qt's own Chinese texts
#
# The font's characters come from texts.ts (editor/texts.h, the form's captions, tr() calls), the
# form's untranslated captions, Qt's texts listed in qt-texts.txt (of every Qt given), the names of
# every time zone and the open dialog's dates in each zone as Qt writes them in Chinese (zonetexts.h,
# through zone-chars.cpp), the files of characters given (newer-release-chars.txt), QLocale's
# Chinese month and day names, printable ASCII and EXTRA_CHARS. tests/tst_fontcoverage checks the
# font against the texts as they are in the code and as the Qt it runs with writes them, so a new
# text, or a zone name a newer Qt or time-zone database brings, whose characters are missing fails
# the tests until this is rerun.
# The output is deterministic: running the script twice gives byte-identical files.
set -euo pipefail

# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
arguments 4 '' "<program texts .ts> <Qt's Chinese texts .ts>... --chars <characters>...  (run by the target make_assets)" "$@"
PROGRAM_TS=$(realpath -e -- "$1")
shift
QT_TSS=()
while (($#)) && [[ $1 != --chars ]]; do
    QT_TSS+=("$(realpath -e -- "$1")")
    shift
done
if (($# < 2 || ${#QT_TSS[@]} == 0)); then usage; fi
shift
GIVEN_CHARS=''
for file in "$@"; do
    chars=$(grep -v '^# ' "$file" | tr -d '[:space:]' || true)
    [[ -n $chars ]] || { echo "$file: no characters" >&2; exit 1; }
    GIVEN_CHARS+=$chars
done
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
EDITOR_DIR=$(cd "$HERE/../editor" && pwd)
# Debian's interpreter, so python3-fonttools is found even if another python3 comes first on PATH.
PYTHON=${PYTHON:-/usr/bin/python3}
# Where the font package's files are, when it is unpacked elsewhere (dpkg-deb -x) rather than
# installed: a system Chinese font would change how the tests' windows look.
CJK_ROOT=${CJK_ROOT:-}
CJK_TTC=$CJK_ROOT/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
CJK_COPYRIGHT=$CJK_ROOT/usr/share/doc/fonts-noto-cjk/copyright
FONT_FAMILY="Noto Sans Mono CJK SC"
BANNER_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

need() { [[ -e $1 ]] || { echo "missing $1 (apt-get install $2)" >&2; exit 1; }; }
need "$(command -v rsvg-convert || echo rsvg-convert)" librsvg2-bin
need "$(command -v icotool || echo icotool)" icoutils
need "$(command -v convert || echo convert)" imagemagick
need "$BANNER_FONT" fonts-dejavu-core
need "$CJK_TTC" fonts-noto-cjk
"$PYTHON" -c 'import fontTools' 2>/dev/null || { echo "missing fontTools (apt-get install python3-fonttools)" >&2; exit 1; }
# rsvg-convert finds the banner's font through fontconfig; another face would change the picture.
[[ $(fc-match -f '%{file}' 'DejaVu Sans:bold') == "$BANNER_FONT" ]] ||
    { echo "fontconfig does not pick $BANNER_FONT for 'DejaVu Sans:bold'" >&2; exit 1; }

# What QLocale(QLocale::Chinese, QLocale::China) writes in the open dialog's size and date columns
# besides the zones' names: month names (一月, 1月), day names (星期一, 周一), 上午/下午,
# yyyy年M月d日 and the unit 字节.
LOCALE_CHARS='一二三四五六七八九十月星期周日上午下年字节'
# Full-width punctuation and the em dash, so future messages can use them freely.
EXTRA_CHARS='，！～：（）。、？—'

make_work assets
# ImageMagick stamps PNGs with dates; leave them out so the output is reproducible.
PNG_OPTS=(-strip -define 'png:exclude-chunks=date,time')

echo "== icons/*.png, kelmora.ico"
mkdir -p "$HERE/icons"
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$HERE/kelmora.svg" -o "$HERE/icons/$size.png"
done
rsvg-convert -w 162 -h 163 "$HERE/kelmora.svg" -o "$WORK/162x163.png"
# The palette entries: alpha cut to on/off (the icon's AND mask) and at most 256 colours, undithered.
for size in 16 32 48; do
    convert "$HERE/icons/$size.png" -channel A -threshold 50% +channel +dither -colors 256 \
        "${PNG_OPTS[@]}" "PNG32:$WORK/$size-8bit.png"
done
# Eight images in this order: 48, 32, 16 with palettes, 256 as PNG, then 162x163, 48, 32, 16 in BGRA.
icotool -c -o "$HERE/kelmora.ico" \
    -b 8 "$WORK/48-8bit.png" -b 8 "$WORK/32-8bit.png" -b 8 "$WORK/16-8bit.png" \
    -r "$HERE/icons/256.png" \
    -b 32 "$WORK/162x163.png" "$HERE/icons/48.png" "$HERE/icons/32.png" "$HERE/icons/16.png"
expected_ico='--icon --index=1 --width=48 --height=48 --bit-depth=8 --palette-size=256
--icon --index=2 --width=32 --height=32 --bit-depth=8 --palette-size=256
--icon --index=3 --width=16 --height=16 --bit-depth=8 --palette-size=256
--icon --index=4 --width=256 --height=256 --bit-depth=32 --palette-size=0
--icon --index=5 --width=162 --height=163 --bit-depth=32 --palette-size=0
--icon --index=6 --width=48 --height=48 --bit-depth=32 --palette-size=0
--icon --index=7 --width=32 --height=32 --bit-depth=32 --palette-size=0
--icon --index=8 --width=16 --height=16 --bit-depth=32 --palette-size=0'
[[ $(icotool -l "$HERE/kelmora.ico") == "$expected_ico" ]] ||
    { echo "kelmora.ico: icotool -l lists other images than expected" >&2; exit 1; }

echo "== banner.jpg"
# banner.svg is drawn squashed, so it looks right stretched to the window's 319x121.
rsvg-convert "$HERE/banner.svg" -o "$WORK/banner.png"
convert "$WORK/banner.png" -strip -sampling-factor 4:2:0 -interlace none -quality 90 "$HERE/banner.jpg"
[[ $(identify -format '%m %wx%h' "$HERE/banner.jpg") == "JPEG 640x165" ]] ||
    { echo "banner.jpg: expected a 640x165 JPEG" >&2; exit 1; }

echo "== texts.ts"
cp "$PROGRAM_TS" "$HERE/texts.ts"

echo "== fonts/KelmoraUI.otf"
mkdir -p "$HERE/fonts"
"$PYTHON" "$HERE/font-chars.py" "$HERE/texts.ts" "$EDITOR_DIR" "$HERE/qt-texts.txt" "$LOCALE_CHARS$EXTRA_CHARS$GIVEN_CHARS" \
    "$WORK/chars.txt" "${QT_TSS[@]}"

FACE=$("$PYTHON" "$HERE/font-face.py" "$CJK_TTC" "$FONT_FAMILY")
# The default layout features are kept (all of them would add some 370 unused alternates), and all
# name records, so the copyright, license and trademark notices travel with the font.
"$PYTHON" -m fontTools.subset "$CJK_TTC" \
    --font-number="$FACE" \
    --unicodes=U+0020-007E \
    --text-file="$WORK/chars.txt" \
    --name-IDs='*' --name-languages='*' --name-legacy \
    --notdef-outline \
    --no-recalc-timestamp \
    --output-file="$HERE/fonts/KelmoraUI.otf"
"$PYTHON" "$HERE/check-font.py" "$HERE/fonts/KelmoraUI.otf" "$WORK/chars.txt" "$FONT_FAMILY"

echo "== fonts/OFL.txt"
grep -q 'SIL OPEN FONT LICENSE Version 1.1' "$CJK_COPYRIGHT" ||
    { echo "$CJK_COPYRIGHT: no SIL Open Font License 1.1 in it" >&2; exit 1; }
cp "$CJK_COPYRIGHT" "$HERE/fonts/OFL.txt"

echo "all assets regenerated in $HERE"
