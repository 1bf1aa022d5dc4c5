#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Settings files for the end-to-end runs: one of recognisable bytes (no two
neighbours equal) with the given fields set, little-endian; and whether a
saved file is the original with exactly these bytes changed (waiting a while
at the most), saying which bytes are wrong when they are not. The shell runs
under Wine call it too:

    cfgfiles.py make <path> <length> [offset=byte | offset:2=value ...]
    cfgfiles.py expect <seconds, 0 for no wait> <original> <saved> [offset=byte ...]
"""
import pathlib
import sys
import time


def make(path, length, fields=None):
    """fields: {offset: byte} or {(offset, width): value}."""
    data = bytearray((i * 37 + 11) & 0xFF for i in range(length))
    for where, value in (fields or {}).items():
        offset, width = where if isinstance(where, tuple) else (where, 1)
        data[offset:offset + width] = value.to_bytes(width, "little")
    pathlib.Path(path).write_bytes(data)
    return pathlib.Path(path)


def wrong_bytes(original, saved, changes):
    """What differs from the original with the changes ({offset: byte}), in
    words; empty when nothing does."""
    before = pathlib.Path(original).read_bytes()
    after = pathlib.Path(saved).read_bytes()
    expected = bytearray(before)
    for offset, value in changes.items():
        expected[offset] = value
    if len(after) != len(before):
        return f"length {len(after)} after saving, {len(before)} before"
    wrong = [i for i in range(len(after)) if after[i] != expected[i]]
    return ", ".join(f"@{i}: {after[i]} (expected {expected[i]}, was {before[i]})" for i in wrong)


def expect(original, saved, changes, within=0.0):
    """Fails unless the saved file is, or within that many seconds becomes,
    the original with the changes."""
    deadline = time.monotonic() + within
    while (wrong := wrong_bytes(original, saved, changes)) and time.monotonic() < deadline:
        time.sleep(0.1)
    if wrong:
        raise AssertionError(f"{saved}: wrong bytes after saving: {wrong}")


def _fields(words):
    fields = {}
    for word in words:
        where, value = word.split("=")
        offset, _, width = where.partition(":")
        fields[(int(offset), int(width or 1))] = int(value)
    return fields


def main(argv):
    if len(argv) >= 3 and argv[0] == "make":
        make(argv[1], int(argv[2]), _fields(argv[3:]))
        return 0
    if len(argv) >= 4 and argv[0] == "expect":
        changes = {int(o): int(v) for o, v in (word.split("=") for word in argv[4:])}
        try:
            expect(argv[2], argv[3], changes, float(argv[1]))
        except AssertionError as error:
            sys.exit(f"# {error}")
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
