#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""A settings file of recognisable bytes (no two neighbours equal) with the
given fields set, little-endian. (run.sh's make_cfg.)

    make-cfg.py <path> <length> [offset=byte | offset:2=value ...]
"""
import sys


def main(path, length, *fields):
    data = bytearray((i * 37 + 11) & 0xFF for i in range(int(length)))
    for field in fields:
        where, value = field.split("=")
        offset, _, width = where.partition(":")
        size = int(width or 1)
        data[int(offset):int(offset) + size] = int(value).to_bytes(size, "little")
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
