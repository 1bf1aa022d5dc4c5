# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Reads what a Linux program or library (ELF, 64-bit, little-endian) needs
of the system: the libraries it names (DT_NEEDED) and the symbol versions it
asks of each (GLIBC_2.34, GLIBCXX_3.4.30, ...), from its dynamic section and
its version needs (.gnu.version_r), found through the section headers, which
stripping keeps."""
import struct

MAGIC = b"\x7fELF"
CLASS_64, LITTLE_ENDIAN = 2, 1
SHT_DYNAMIC, SHT_GNU_VERNEED = 6, 0x6FFFFFFE
DT_NULL, DT_NEEDED = 0, 1


class NotELF(ValueError):
    pass


def is_elf(data):
    return data[:4] == MAGIC


class Needs:
    """needed: the library names, in order; versions: {library: [version, ...]}."""

    def __init__(self, data):
        data = bytes(data)
        if not is_elf(data):
            raise NotELF("not an ELF file")
        if data[4] != CLASS_64 or data[5] != LITTLE_ENDIAN:
            raise NotELF("not a 64-bit little-endian ELF file")
        try:
            self._read(data)
        except struct.error as error:
            raise NotELF(f"cut short ({error})") from None

    def _read(self, data):
        shoff, = struct.unpack_from("<Q", data, 0x28)
        shentsize, shnum = struct.unpack_from("<HH", data, 0x3A)
        sections = [struct.unpack_from("<IIQQQQIIQQ", data, shoff + i * shentsize) for i in range(shnum)]

        def string(section, at):
            start = sections[section][4] + at
            end = data.index(b"\0", start)
            return data[start:end].decode("ascii", "replace")

        self.needed, self.versions = [], {}
        for _, kind, _, _, offset, size, link, info, _, _ in sections:
            if kind == SHT_DYNAMIC:
                for at in range(offset, offset + size, 16):
                    tag, value = struct.unpack_from("<qQ", data, at)
                    if tag == DT_NULL:
                        break
                    if tag == DT_NEEDED:
                        self.needed.append(string(link, value))
            elif kind == SHT_GNU_VERNEED:
                at = offset
                for _ in range(info):
                    _, count, file, aux, following = struct.unpack_from("<HHIII", data, at)
                    names = self.versions.setdefault(string(link, file), [])
                    entry = at + aux
                    for _ in range(count):
                        _, _, _, name, further = struct.unpack_from("<IHHII", data, entry)
                        names.append(string(link, name))
                        entry += further
                    if not following:
                        break
                    at += following

    def asked(self):
        """Every version asked for, of any library."""
        return [version for names in self.versions.values() for version in names]
