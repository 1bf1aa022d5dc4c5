#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The number of the one Regular face of <family> in a font collection (make-assets.sh).

    font-face.py <collection .ttc> <family>
"""
import sys
from fontTools.ttLib import TTCollection
path, family = sys.argv[1:]
found = [i for i, f in enumerate(TTCollection(path, lazy=True).fonts)
         if f['name'].getDebugName(1) == family and f['name'].getDebugName(2) == 'Regular']
if len(found) != 1:
    sys.exit(f'expected one "{family}" Regular face in {path}, found {found}')
print(found[0])
