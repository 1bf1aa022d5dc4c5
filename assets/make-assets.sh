#!/usr/bin/env bash
# Regenerates the binary assets in this folder from scratch:
#
#   kelmora.ico            application icon (8 images, see write_ico below)
#   banner.jpg             640x165 header picture for the main window
#   fonts/KelmoraUI.otf    subset of "Noto Sans Mono CJK SC" with every character the UI shows, including
#                          what Qt's own Chinese translation shows in the standard dialogs we use
#   fonts/OFL.txt          the font's licence, taken from the Debian package
#
# The generated files are committed, so an ordinary build needs none of the tools below.
# Running this script needs these Debian packages:
#
#   imagemagick        (convert, identify)
#   python3, python3-fonttools   (fontTools.subset is what the `pyftsubset` command runs)
#   fonts-noto-cjk     (/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc and its copyright file)
#   fonts-dejavu-core  (DejaVu Sans Bold for the banner lettering; Noto Sans CJK Bold is used if it is missing)
#   qt6-translations-l10n  (/usr/share/qt6/translations/qtbase_zh_CN.qm, the translation the program loads)
#   qt6-l10n-tools     (/usr/lib/qt6/bin/lconvert, turns the .qm back into readable XML)
#
# To add UI text to the font: add a line to UI_TEXTS below and rerun this script.
# Qt's strings need no such care: they are read from qtbase_zh_CN.qm on every run (see QT_CONTEXTS),
# so rerunning the script after the translation package changes keeps the font in step with it.
# The output is deterministic: running it twice gives byte-identical files.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Debian's interpreter, so python3-fonttools is found even if another python3 comes first on PATH.
PYTHON=${PYTHON:-/usr/bin/python3}
CJK_TTC=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
CJK_COPYRIGHT=/usr/share/doc/fonts-noto-cjk/copyright
FONT_FAMILY="Noto Sans Mono CJK SC"
BANNER_FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[[ -f $BANNER_FONT ]] || BANNER_FONT=/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
# Qt's Chinese translation, the same file the program loads at start-up, and the tool that reads it.
QT_QM=/usr/share/qt6/translations/qtbase_zh_CN.qm
LCONVERT=${LCONVERT:-/usr/lib/qt6/bin/lconvert}

for tool in convert identify; do
    command -v "$tool" >/dev/null || { echo "missing '$tool' (apt-get install imagemagick)" >&2; exit 1; }
done
"$PYTHON" -c 'import fontTools' 2>/dev/null || { echo "missing fontTools (apt-get install python3-fonttools)" >&2; exit 1; }
[[ -f $CJK_TTC ]] || { echo "missing $CJK_TTC (apt-get install fonts-noto-cjk)" >&2; exit 1; }
[[ -x $LCONVERT ]] || { echo "missing $LCONVERT (apt-get install qt6-l10n-tools)" >&2; exit 1; }
[[ -f $QT_QM ]] || { echo "missing $QT_QM (apt-get install qt6-translations-l10n)" >&2; exit 1; }

# Every string the UI displays with the bundled font, one per line (leading/trailing spaces count).
# Printable ASCII U+0020..U+007E is always included as well, plus the punctuation in EXTRA_CHARS.
UI_TEXTS=$(cat <<'EOF'
KelmoraV1.5
Kelmora
打开cfg文件
保存
游戏设置
分辨率
 X
阴影0-5
鼠标1-10
热键1-10
音乐大小
音效大小
FX大小
缩略地图
画面抖动
HW CURSOR(不建议开启)
VBlank   (不建议开启)
FX开关
音效开关
音乐开关
本程序会直接保存，请注意备份！
保存完毕！
注意~此功能将改变游戏设置数据~请注意备份~
程序已经运行！
凸 -_- 凸
选择要打开的cfg文件！
cfg文件(*.cfg)
文件长度太小！
程序终止
无法读取该文件！
程序出错啦！请与吧主联系。
未知错误！
输入的数值超出范围，文件未保存！
数值错误
开启此设置容易造成游戏卡顿或者白屏，建议关闭
注意
分辨率 宽
分辨率 高
文件字节值
Kelmora 设置编辑器 · 问题反馈请到项目主页提交
确定
取消
打开
文件名
文件类型
查找范围
返回
前进
上一级
新建文件夹
列表视图
详细视图
名称
大小
类型
修改日期
我的电脑
最近访问的位置
显示隐藏文件
删除
重命名
EOF
)
# Full-width punctuation and the em dash, so future messages can use them freely.
EXTRA_CHARS='，！～：（）。、？—'

# Translation contexts of qtbase_zh_CN.qm whose strings can appear in the program: the message box and
# its buttons (QPlatformTheme, or QGnomeTheme on GNOME desktops), the non-native open dialog with its
# sidebar, tool buttons, column headers, file types, context menus and error boxes (QFileDialog,
# QFileSystemModel, QDirModel), its file-type combo box and scroll bars, and the context menu of every
# line edit, text field and spin box, including its "insert Unicode control character" submenu.
# Every translated string of these contexts goes into the font. The script stops if one of them is
# no longer in the translation, so a renamed context is noticed rather than silently dropped.
QT_CONTEXTS='
QMessageBox
QDialogButtonBox
QPlatformTheme
QGnomeTheme
QFileDialog
QFileSystemModel
QDirModel
QComboBox
QScrollBar
QLineEdit
QWidgetTextControl
QAbstractSpinBox
QUnicodeControlCharacterMenu
'
# Key names (context QShortcut) that Qt writes next to menu entries and into tool tips, e.g. the
# shortcuts of the context menus above and of the open dialog's back/forward/parent buttons.
# Only these are taken: the rest of that context names media and launcher keys nobody sees here.
QT_KEY_NAMES='
Ctrl
Shift
Alt
Meta
Del
Delete
Backspace
Ins
Insert
Esc
Tab
Space
Return
Enter
Home
End
PgUp
PgDown
Left
Right
Up
Down
Back
Forward
Refresh
Help
Menu
Undo
Redo
Cut
Copy
Paste
'
# What QLocale(QLocale::Chinese, QLocale::China) writes in the open dialog's size and date columns
# and in its other dates: long and short month names (一月, 1月), day names (星期一, 周一), 上午/下午,
# the long date format yyyy年M月d日dddd and the unit 字节 (larger sizes use kB/KiB, MB, ...).
LOCALE_CHARS='一二三四五六七八九十月星期周日上午下年字节'

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# ImageMagick writes creation/modification dates into PNGs; leave them out so output is reproducible.
PNG_OPTS=(-strip -define 'png:exclude-chunks=date,time' +set date:create +set date:modify)

###############################################################################
# Icon artwork: 256x256 master with alpha
###############################################################################
echo "== icon artwork"
teeth=()
for angle in 0 45 90 135 180 225 270 315; do
    teeth+=(-draw "translate 128,128 rotate $angle roundrectangle -16,-100 16,-74 5,5")
done
convert -size 256x256 gradient:'#2a9aa3'-'#0b2752' \
    \( -size 256x256 xc:black -fill white -draw 'roundrectangle 6,6 249,249 46,46' \) \
    -alpha off -compose CopyOpacity -composite -compose Over \
    -fill none -stroke '#ffffff38' -strokewidth 4 -draw 'roundrectangle 10,10 245,245 42,42' \
    -stroke none -fill '#d9eef2' "${teeth[@]}" \
    -draw 'circle 128,128 128,46' \
    -fill '#0f3b63' -draw 'circle 128,128 128,62' \
    -font "$BANNER_FONT" -pointsize 118 -fill '#ffffff' -gravity center -annotate +3+2 'K' \
    -gravity northwest \
    -depth 8 "${PNG_OPTS[@]}" PNG32:"$WORK/master.png"

###############################################################################
# kelmora.ico
###############################################################################
echo "== kelmora.ico"
# Order of the images inside the .ico: size and bits per pixel.
# 256 is stored as a PNG (RGBA, 8 bits per channel), everything else as a BMP entry.
ICO_LAYOUT="48x48:8 32x32:8 16x16:8 256x256:png 162x163:32 48x48:32 32x32:32 16x16:32"
# Colour the semi-transparent rim of the palette images is blended onto (the emblem's edge colour).
PALETTE_MATTE='#0e3560'

cp "$WORK/master.png" "$WORK/entry-256x256.png"
for item in $ICO_LAYOUT; do
    size=${item%%:*} kind=${item#*:}
    [[ $kind == png ]] && continue
    # Straight RGBA pixels at the target size.
    convert "$WORK/master.png" -filter Lanczos -resize "${size}!" -depth 8 "RGBA:$WORK/entry-$size.rgba"
    if [[ $kind == 8 ]]; then
        # Colours flattened onto the matte and quantised to at most 256 colours, no dithering.
        convert -size "$size" -depth 8 "RGBA:$WORK/entry-$size.rgba" \
            -background "$PALETTE_MATTE" -alpha remove -alpha off \
            +dither -colors 256 -depth 8 "RGB:$WORK/entry-$size.rgb"
    fi
done

"$PYTHON" - "$WORK" "$HERE/kelmora.ico" "$ICO_LAYOUT" <<'PYEOF'
import struct
import sys

work, out_path, layout = sys.argv[1], sys.argv[2], sys.argv[3].split()

def row_stride(width, bits):
    return ((width * bits + 31) // 32) * 4

def and_mask(width, height, alpha):
    """1 bit per pixel, 1 = transparent, bottom-up rows padded to 4 bytes."""
    stride = row_stride(width, 1)
    out = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(width):
            if alpha[y * width + x] < 128:
                row[x >> 3] |= 0x80 >> (x & 7)
        out += row
    return bytes(out)

def bmp_header(width, height, bits, image_size):
    # BITMAPINFOHEADER; the height counts the colour bitmap and the AND mask together.
    return struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, bits, 0, image_size, 0, 0, 0, 0)

def bmp_32(width, height, rgba):
    alpha = rgba[3::4]
    xor = bytearray()
    for y in range(height - 1, -1, -1):
        for x in range(width):
            r, g, b, a = rgba[(y * width + x) * 4:(y * width + x) * 4 + 4]
            xor += bytes((b, g, r, a))
    mask = and_mask(width, height, alpha)
    return bmp_header(width, height, 32, len(xor) + len(mask)) + bytes(xor) + mask

def bmp_8(width, height, rgb, rgba):
    alpha = rgba[3::4]
    pixels = [tuple(rgb[i * 3:i * 3 + 3]) for i in range(width * height)]
    colours = sorted(set(pixels))
    if len(colours) > 256:
        sys.exit(f'{width}x{height}: {len(colours)} colours after quantising, more than 256')
    index = {c: i for i, c in enumerate(colours)}
    palette = b''.join(bytes((b, g, r, 0)) for (r, g, b) in colours)
    palette += bytes(4 * (256 - len(colours)))
    stride = row_stride(width, 8)
    xor = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(width):
            # Transparent pixels point at colour 0; the AND mask hides them.
            row[x] = index[pixels[y * width + x]] if alpha[y * width + x] >= 128 else 0
        xor += row
    mask = and_mask(width, height, alpha)
    return bmp_header(width, height, 8, len(xor) + len(mask)) + palette + bytes(xor) + mask

entries = []  # (width, height, bits, data)
for item in layout:
    size, kind = item.split(':')
    w, h = (int(v) for v in size.split('x'))
    if kind == 'png':
        with open(f'{work}/entry-{size}.png', 'rb') as f:
            entries.append((w, h, 32, f.read()))
        continue
    with open(f'{work}/entry-{size}.rgba', 'rb') as f:
        rgba = f.read()
    assert len(rgba) == w * h * 4, (size, len(rgba))
    if kind == '32':
        entries.append((w, h, 32, bmp_32(w, h, rgba)))
    else:
        with open(f'{work}/entry-{size}.rgb', 'rb') as f:
            rgb = f.read()
        assert len(rgb) == w * h * 3, (size, len(rgb))
        entries.append((w, h, 8, bmp_8(w, h, rgb, rgba)))

# ICONDIR, then one ICONDIRENTRY per image, then the image data in the same order.
out = bytearray(struct.pack('<HHH', 0, 1, len(entries)))
offset = 6 + 16 * len(entries)
for w, h, bits, data in entries:
    out += struct.pack('<BBBBHHII', w & 0xFF, h & 0xFF, 0, 0, 1, bits, len(data), offset)
    offset += len(data)
for *_, data in entries:
    out += data
with open(out_path, 'wb') as f:
    f.write(out)
PYEOF

###############################################################################
# banner.jpg
###############################################################################
echo "== banner.jpg"
convert -size 640x165 gradient:'#07122b'-'#3a3357' \
    \( -size 640x165 -define gradient:center=470,118 -define gradient:radii=300,80 \
       radial-gradient:'#e08a3c'-'#e08a3c00' -channel A -evaluate multiply 0.6 +channel \) \
    -compose Over -composite \
    -fill '#1c2a4a' -draw 'polygon 0,128 55,96 105,116 170,78 240,112 300,90 365,118 430,84 505,114 565,92 640,108 640,165 0,165' \
    -fill '#111c33' -draw 'polygon 0,146 90,130 175,142 265,124 360,140 455,127 550,144 640,131 640,165 0,165' \
    -fill none -stroke '#3fb6c2' -strokewidth 3 \
    -draw 'polygon 560,30 586,45 586,75 560,90 534,75 534,45' \
    -stroke '#3fb6c290' -strokewidth 2 \
    -draw 'polygon 606,58 622,67 622,85 606,94 590,85 590,67' \
    -draw 'polygon 512,16 524,23 524,37 512,44 500,37 500,23' \
    -stroke none -fill '#e08a3c' -draw 'polygon 560,48 575,72 545,72' \
    -fill '#3fb6c2' -draw 'rectangle 0,156 640,159' \
    -fill '#000000a0' -font "$BANNER_FONT" -pointsize 86 -annotate +33+107 'Kelmora' \
    -fill '#f3f6fa' -annotate +28+102 'Kelmora' \
    -fill '#8fd6df' -pointsize 21 -kerning 5 -annotate +33+136 'SETTINGS EDITOR' \
    -strip -sampling-factor 4:2:0 -interlace none -quality 90 "$HERE/banner.jpg"

###############################################################################
# fonts/KelmoraUI.otf
###############################################################################
echo "== fonts/KelmoraUI.otf"
mkdir -p "$HERE/fonts"
printf '%s\n' "$UI_TEXTS" > "$WORK/ui-texts.txt"
printf '%s\n' "$EXTRA_CHARS" >> "$WORK/ui-texts.txt"

# Qt's strings: the .qm turned into .ts XML, then every translation of the contexts above.
"$LCONVERT" -i "$QT_QM" -of ts -o "$WORK/qtbase_zh_CN.ts" || { echo "$LCONVERT could not read $QT_QM" >&2; exit 1; }
"$PYTHON" - "$WORK/qtbase_zh_CN.ts" "$WORK/qt-texts.txt" "$QT_CONTEXTS" "$QT_KEY_NAMES" "$LOCALE_CHARS" <<'PYEOF'
import sys
import xml.etree.ElementTree as ET

ts_path, out_path, contexts, key_names, locale_chars = sys.argv[1:]
contexts, key_names = contexts.split(), key_names.split()
texts = {name: [] for name in contexts}   # context -> translations
keys = {}                                  # key name -> translation
for context in ET.parse(ts_path).getroot().iter('context'):
    name = context.findtext('name')
    for message in context.iter('message'):
        translation = message.find('translation')
        if translation is None:
            continue
        forms = [translation.text or ''] + [n.text or '' for n in translation.iter('numerusform')]
        forms = [f for f in forms if f]
        if name in texts:
            texts[name] += forms
        elif name == 'QShortcut' and message.findtext('source') in key_names and forms:
            keys[message.findtext('source')] = forms[0]

empty = [name for name in contexts if not texts[name]]
if empty:
    sys.exit(f'{ts_path}: no translations in context(s) {", ".join(empty)}; update QT_CONTEXTS')
absent = [k for k in key_names if k not in keys]
if absent:
    sys.exit(f'{ts_path}: key name(s) {", ".join(absent)} not translated in context QShortcut; update QT_KEY_NAMES')

chars = set(locale_chars)
for name in contexts:
    found = {c for t in texts[name] for c in t if ord(c) > 0x7E}
    print(f'   {name}: {len(texts[name])} strings, {len(found)} non-ASCII characters')
    chars |= found
found = {c for t in keys.values() for c in t if ord(c) > 0x7E}
print(f'   QShortcut: {len(keys)} key names, {len(found)} non-ASCII characters')
chars |= found
# Sorted, so the input of the subsetter does not depend on the order of the translation file.
with open(out_path, 'w', encoding='utf-8') as f:
    f.write(''.join(sorted(chars)) + '\n')
PYEOF

cat "$WORK/ui-texts.txt" "$WORK/qt-texts.txt" > "$WORK/all-texts.txt"

# Which face of the collection is the family we want.
FACE=$("$PYTHON" - "$CJK_TTC" "$FONT_FAMILY" <<'PYEOF'
import sys
from fontTools.ttLib import TTCollection
path, family = sys.argv[1], sys.argv[2]
found = [i for i, f in enumerate(TTCollection(path, lazy=True).fonts)
         if f['name'].getDebugName(1) == family and f['name'].getDebugName(2) == 'Regular']
if len(found) != 1:
    sys.exit(f'expected one "{family}" Regular face in {path}, found {found}')
print(found[0])
PYEOF
)
echo "   \"$FONT_FAMILY\" is face $FACE of $CJK_TTC"

# Same as running `pyftsubset`; hmtx, hhea and OS/2 are kept (pyftsubset never drops them), and so is
# the hinting. The default set of layout features is kept: asking for all of them ('*') pulls in some
# 370 alternate glyphs the UI never uses and makes the file about 60% larger.
# All name records stay, so the copyright, licence and trademark notices travel with the font.
"$PYTHON" -m fontTools.subset "$CJK_TTC" \
    --font-number="$FACE" \
    --unicodes=U+0020-007E \
    --text-file="$WORK/all-texts.txt" \
    --name-IDs='*' --name-languages='*' --name-legacy \
    --notdef-outline \
    --no-recalc-timestamp \
    --output-file="$HERE/fonts/KelmoraUI.otf"

###############################################################################
# fonts/OFL.txt
###############################################################################
echo "== fonts/OFL.txt"
"$PYTHON" - "$CJK_COPYRIGHT" "$HERE/fonts/KelmoraUI.otf" "$HERE/fonts/OFL.txt" <<'PYEOF'
import re
import sys
from fontTools.ttLib import TTFont

copyright_path, font_path, out_path = sys.argv[1:]
text = open(copyright_path, encoding='utf-8').read()
# Debian copyright format: paragraphs separated by blank lines, continuation lines indented by one space,
# a lone " ." stands for an empty line.
paragraphs = re.split(r'\n\s*\n', text)
files_para = next(p for p in paragraphs if p.startswith('Files: *\n'))
m = re.search(r'^Copyright:(.*(?:\n[ \t].*)*)', files_para, re.M)
debian_copyright = [line.strip() for line in m.group(1).splitlines() if line.strip()]
license_id = re.search(r'^License:\s*(\S+)', files_para, re.M).group(1)
license_para = next(p for p in paragraphs if p.startswith(f'License: {license_id}\n'))
body = []
for line in license_para.splitlines()[1:]:
    line = line[1:] if line.startswith(' ') else line
    body.append('' if line == '.' else line)
if not any('SIL OPEN FONT LICENSE Version 1.1' in line for line in body):
    sys.exit('the license paragraph found is not the SIL Open Font License 1.1')

name = TTFont(font_path)['name']
font_copyright = name.getDebugName(0)
trademark = name.getDebugName(7)
with open(out_path, 'w', encoding='utf-8') as f:
    f.write('fonts/KelmoraUI.otf is a subset of "Noto Sans Mono CJK SC" (Regular) as shipped in\n'
            "Debian's fonts-noto-cjk package. Only the characters Kelmora displays are kept;\n"
            'the glyphs themselves are unchanged.\n\n')
    f.write(f'{font_copyright}\n')
    for line in debian_copyright:
        f.write(f'Copyright {line}\n')
    if trademark:
        f.write(f'{trademark}\n')
    f.write('\n')
    f.write('This Font Software is licensed under the SIL Open Font License, Version 1.1.\n')
    f.write('This license is copied below.\n\n')
    f.write('\n'.join(body).rstrip('\n') + '\n')
PYEOF

###############################################################################
# Checks
###############################################################################
echo "== checks"
fail() { echo "CHECK FAILED: $*" >&2; exit 1; }

ico_identify=$(identify -format '%m %wx%h %z-bit\n' "$HERE/kelmora.ico")
while IFS= read -r line; do echo "   identify kelmora.ico: $line"; done <<<"$ico_identify"
expected_identify=$'ICO 48x48 8-bit\nICO 32x32 8-bit\nICO 16x16 8-bit\nPNG 256x256 8-bit\nICO 162x163 8-bit\nICO 48x48 8-bit\nICO 32x32 8-bit\nICO 16x16 8-bit'
[[ $ico_identify == "$expected_identify" ]] || fail "kelmora.ico: identify lists other images than expected"

"$PYTHON" - "$HERE/kelmora.ico" "$ICO_LAYOUT" <<'PYEOF' || fail "kelmora.ico: header check"
import struct
import sys

data = open(sys.argv[1], 'rb').read()
layout = sys.argv[2].split()
reserved, kind, count = struct.unpack_from('<HHH', data, 0)
assert (reserved, kind) == (0, 1), 'not an icon directory'
assert count == len(layout), f'{count} entries, expected {len(layout)}'
end = 6 + 16 * count
for i, item in enumerate(layout):
    size, fmt = item.split(':')
    w, h = (int(v) for v in size.split('x'))
    bw, bh, ncol, res, planes, bits, nbytes, offset = struct.unpack_from('<BBBBHHII', data, 6 + 16 * i)
    assert (bw or 256, bh or 256) == (w, h), f'entry {i + 1}: directory says {bw}x{bh}, expected {size}'
    assert offset == end, f'entry {i + 1}: data at {offset}, expected {end}'
    assert offset + nbytes <= len(data), f'entry {i + 1}: data runs past the end of the file'
    blob = data[offset:offset + nbytes]
    end = offset + nbytes
    if fmt == 'png':
        assert blob[:8] == b'\x89PNG\r\n\x1a\n', f'entry {i + 1}: no PNG signature'
        assert blob[12:16] == b'IHDR'
        pw, ph, depth, colour_type = struct.unpack_from('>IIBB', blob, 16)
        assert (pw, ph, depth, colour_type) == (w, h, 8, 6), f'entry {i + 1}: PNG is {pw}x{ph} depth {depth} type {colour_type}'
        desc = f'PNG {pw}x{ph} RGBA 8 bits/channel'
    else:
        want_bits = int(fmt)
        hsize, hw, hh, hplanes, hbits, comp = struct.unpack_from('<IiiHHI', blob, 0)
        assert hsize == 40 and (hw, hh) == (w, 2 * h) and hplanes == 1 and comp == 0, f'entry {i + 1}: bad BITMAPINFOHEADER'
        assert hbits == bits == want_bits, f'entry {i + 1}: {hbits} bpp, expected {want_bits}'
        palette = 4 * 256 if hbits == 8 else 0
        stride = ((w * hbits + 31) // 32) * 4
        mask_stride = ((w + 31) // 32) * 4
        assert nbytes == 40 + palette + stride * h + mask_stride * h, f'entry {i + 1}: wrong data size {nbytes}'
        desc = f'BMP {w}x{h} {hbits} bpp' + (' (256-colour palette)' if hbits == 8 else ' (BGRA)')
    print(f'   entry {i + 1}: {desc}, {nbytes} bytes')
assert end == len(data), 'trailing bytes after the last image'
PYEOF

banner_identify=$(identify -format '%m %wx%h %[colorspace] %Q' "$HERE/banner.jpg")
echo "   identify banner.jpg: $banner_identify"
[[ $banner_identify == "JPEG 640x165 sRGB 90" ]] || fail "banner.jpg: expected a 640x165 colour JPEG at quality 90"

"$PYTHON" - "$HERE/fonts/KelmoraUI.otf" "$WORK/ui-texts.txt" "$WORK/qt-texts.txt" "$FONT_FAMILY" <<'PYEOF' || fail "fonts/KelmoraUI.otf"
import os
import sys
import unicodedata
from fontTools.ttLib import TTFont

font_path, texts_path, qt_texts_path, family = sys.argv[1:]
font = TTFont(font_path)
cmap = font.getBestCmap()
hmtx = font['hmtx']
em = font['head'].unitsPerEm
for table in ('hmtx', 'hhea', 'OS/2', 'cmap', 'CFF '):
    assert table in font, f'table {table} missing'
assert font['name'].getDebugName(1) == family, f"family name is {font['name'].getDebugName(1)!r}"

ui_chars = {ord(c) for c in open(texts_path, encoding='utf-8').read() if c != '\n'}
ui_chars |= set(range(0x20, 0x7F))
qt_chars = {ord(c) for c in open(qt_texts_path, encoding='utf-8').read() if c != '\n'}
wanted = ui_chars | qt_chars
missing = sorted(c for c in wanted if c not in cmap)
assert not missing, 'characters missing from the subset: ' + ' '.join(f'U+{c:04X}' for c in missing)
# Every ideograph Qt's translation brings in must be a full-em glyph like the UI's own, so the
# standard dialogs line up in the same 12 px grid. (Punctuation is left to the general width check below.)
qt_ideographs = sorted(c for c in qt_chars if unicodedata.name(chr(c), '').startswith('CJK UNIFIED IDEOGRAPH'))
assert qt_ideographs, "no ideographs taken from Qt's translation"
narrow = [c for c in qt_ideographs if hmtx[cmap[c]][0] != em]
assert not narrow, 'ideographs not one em wide: ' + ' '.join(f'U+{c:04X}' for c in narrow)

half, full, other = [], [], []
for c in sorted(cmap):
    advance = hmtx[cmap[c]][0]
    if 0x20 <= c <= 0x7E:
        (half if advance == em // 2 else other).append((c, advance))
    elif unicodedata.east_asian_width(chr(c)) in ('W', 'F'):
        (full if advance == em else other).append((c, advance))
    else:
        other.append((c, advance))
bad = [(c, a) for c, a in other if 0x20 <= c <= 0x7E or unicodedata.east_asian_width(chr(c)) in ('W', 'F')]
assert not bad, 'wrong advance widths: ' + ' '.join(f'U+{c:04X}={a}' for c, a in bad)
size = os.path.getsize(font_path)
assert size < 256 * 1024, f'font is {size} bytes, expected under 256 KiB'
print(f'   family "{font["name"].getDebugName(1)}", {len(font.getGlyphOrder())} glyphs, '
      f'{len(cmap)} characters, {size} bytes, units per em {em}')
print(f'   {len(half)} ASCII characters U+0020..U+007E advance {em // 2} (half em)')
print(f"   {len(qt_chars)} characters for Qt's dialogs and dates, {len(qt_chars - ui_chars)} of them not in UI_TEXTS; "
      f'{len(qt_ideographs)} ideographs, all advance {em} (full em)')
print(f'   {len(full)} wide CJK characters advance {em} (full em)')
for c, a in other:
    print(f'   U+{c:04X} {unicodedata.name(chr(c), "?")}: advance {a}')
PYEOF

echo "all assets regenerated in $HERE"
