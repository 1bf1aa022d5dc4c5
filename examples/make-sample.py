#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
#
# Writes examples/sample.cfg: a 64-byte settings file as the game writes it.
# 1920x1080, shadow 3, mouse 5, hotkeys 5, minimap on, screen shake off,
# hardware cursor and VBlank off (on, they raise a warning when the file is
# opened), unseen byte 28 = 1, music/sound/FX volumes 200/150/100, FX, sound
# and music switches on. The bytes outside the fields are 0 except byte 0.
#
#   python3 examples/make-sample.py [output]
import pathlib
import sys

data = bytearray(64)


def put(offset, value, width=1):
    data[offset:offset + width] = value.to_bytes(width, "little")


put(0, 2)  # outside every field; carried through unchanged
put(4, 3)  # shadow 0-5
put(8, 5)  # mouse 1-10
put(12, 5)  # hotkeys 1-10
put(16, 1920, 2)  # width
put(20, 1080, 2)  # height
put(24, 1)  # minimap
put(25, 0)  # screen shake
put(26, 0)  # hardware cursor
put(27, 0)  # VBlank
put(28, 1)  # not shown
put(32, 200)  # music volume 0-255
put(36, 150)  # sound volume
put(40, 100)  # FX volume
put(44, 1)  # FX switch
put(48, 1)  # sound switch
put(52, 1)  # music switch

out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).with_name("sample.cfg"))
out.write_bytes(data)
