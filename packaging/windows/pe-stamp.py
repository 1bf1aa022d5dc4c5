#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Dates a linked Windows program: its header's and its export directory's time
stamps become <epoch>, and its header checksum is computed again.

    pe-stamp.py <program.exe> <epoch>

GNU ld takes the header's time stamp from SOURCE_DATE_EPOCH, but writes the
time of the link into the export directory whatever it is given (binutils
2.40), so that two links of the same objects differ there and in the checksum.
"""
import struct
import sys


def checksum(data, at):
    """The PE checksum of data, whose own checksum field lies at <at>."""
    total = 0
    padded = data + b"\0" * (len(data) % 2)
    for (word,) in struct.iter_unpack("<H", padded):
        total += word
    # The field itself counts as zero.
    total -= struct.unpack_from("<H", data, at)[0] + struct.unpack_from("<H", data, at + 2)[0]
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def main(path, epoch):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[:2] != b"MZ" or data[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"{path}: not a PE file")
    sections, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    struct.pack_into("<I", data, pe + 8, epoch)
    directories = optional + (112 if struct.unpack_from("<H", data, optional)[0] == 0x20B else 96)
    export_rva, export_size = struct.unpack_from("<II", data, directories)
    if export_rva and export_size:
        table = optional + optional_size
        for i in range(sections):
            size, rva, raw_size, raw_at = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            if rva <= export_rva < rva + max(size, raw_size):
                struct.pack_into("<I", data, raw_at + export_rva - rva + 4, epoch)
                break
        else:
            sys.exit(f"{path}: the export directory lies in no section")
    struct.pack_into("<I", data, optional + 64, checksum(bytes(data), optional + 64))
    with open(path, "r+b") as f:
        f.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], int(sys.argv[2]))
