#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The subset font is <family> and holds every character of <chars> and printable ASCII
(make-assets.sh).

    check-font.py <font> <chars file> <family>
"""
import sys
from fontTools.ttLib import TTFont
font_path, chars_path, family = sys.argv[1:]
font = TTFont(font_path)
assert font['name'].getDebugName(1) == family, font['name'].getDebugName(1)
cmap = font.getBestCmap()
wanted = {ord(c) for c in open(chars_path, encoding='utf-8').read().strip()} | set(range(0x20, 0x7F))
missing = sorted(c for c in wanted if c not in cmap)
if missing:
    sys.exit('not in the font: ' + ' '.join(f'U+{c:04X}' for c in missing))
print(f'   {len(cmap)} characters, {len(font.getGlyphOrder())} glyphs')
