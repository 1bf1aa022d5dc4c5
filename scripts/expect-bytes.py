#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Whether a saved file is the original with exactly these bytes changed;
with --within, once it is so, waiting that long at the most. Says which bytes
are wrong when they are. (lib.sh's expect_bytes.)

    expect-bytes.py <seconds, 0 for no wait> <original> <saved> [offset=byte ...]
"""
import sys
import time


def main(within, original, saved, *changes):
    with open(original, "rb") as f:
        before = f.read()
    expected = bytearray(before)
    for change in changes:
        offset, value = map(int, change.split("="))
        expected[offset] = value
    deadline = time.monotonic() + float(within)
    while True:
        with open(saved, "rb") as f:
            after = f.read()
        if after == expected or time.monotonic() >= deadline:
            break
        time.sleep(0.1)
    if len(after) != len(before):
        sys.exit(f"# length {len(after)} after saving, {len(before)} before")
    wrong = [i for i in range(len(after)) if after[i] != expected[i]]
    if wrong:
        sys.exit("# wrong bytes after saving: " + ", ".join(
            f"@{i}: {after[i]} (expected {expected[i]}, was {before[i]})" for i in wrong))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
