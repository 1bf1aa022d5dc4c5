# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Reads a Windows program (PE/COFF): its headers, sections, resources, time
stamps and checksum. Every release tool that looks into kelmora.exe reads it
through this module."""
import struct

PE32_PLUS = 0x20B
AMD64 = 0x8664
# Optional header: DllCharacteristics bits.
HIGH_ENTROPY_VA = 0x0020
DYNAMIC_BASE = 0x0040
NX_COMPAT = 0x0100
GUARD_CF = 0x4000
# Data directories, by index.
EXPORT, RESOURCE, BASE_RELOCATION = 0, 2, 5
RT_MANIFEST = 24


class NotPE(ValueError):
    pass


class Section:
    def __init__(self, name, rva, virtual_size, raw_at, raw_size):
        self.name, self.rva, self.virtual_size = name, rva, virtual_size
        self.raw_at, self.raw_size = raw_at, raw_size

    def holds_rva(self, rva):
        return self.rva <= rva < self.rva + max(self.virtual_size, self.raw_size)


class Program:
    """A PE file's bytes with its headers read."""

    def __init__(self, data):
        self.data = bytearray(data)
        if self.data[:2] != b"MZ" or len(self.data) < 0x40:
            raise NotPE("not a PE file (no MZ header)")
        self.pe = self.u32(0x3C)
        if self.data[self.pe:self.pe + 4] != b"PE\0\0":
            raise NotPE("not a PE file (no PE signature)")
        coff = self.pe + 4
        self.machine = self.u16(coff)
        count, optional_size = self.u16(coff + 2), self.u16(coff + 16)
        self.time_stamp_at = coff + 4
        self.optional = coff + 20
        self.magic = self.u16(self.optional)
        self.plus = self.magic == PE32_PLUS
        self.dll_characteristics = self.u16(self.optional + 70)
        self.checksum_at = self.optional + 64
        directories_at = self.optional + (112 if self.plus else 96)
        directory_count = self.u32(directories_at - 4)
        self.directories = [struct.unpack_from("<II", self.data, directories_at + 8 * i)
                            for i in range(directory_count)]
        table = self.optional + optional_size
        self.sections = []
        for i in range(count):
            at = table + 40 * i
            name = bytes(self.data[at:at + 8]).rstrip(b"\0").decode("ascii", "replace")
            virtual_size, rva, raw_size, raw_at = struct.unpack_from("<IIII", self.data, at + 8)
            self.sections.append(Section(name, rva, virtual_size, raw_at, raw_size))

    @classmethod
    def read(cls, path):
        with open(path, "rb") as f:
            return cls(f.read())

    def u16(self, at):
        return struct.unpack_from("<H", self.data, at)[0]

    def u32(self, at):
        return struct.unpack_from("<I", self.data, at)[0]

    def directory(self, index):
        """(rva, size) of a data directory; (0, 0) when the file has none."""
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def offset(self, rva):
        """The file offset of an RVA."""
        for section in self.sections:
            if section.holds_rva(rva):
                return section.raw_at + rva - section.rva
        raise NotPE(f"RVA {rva:#x} lies in no section")

    # Time stamps and checksum.

    def time_stamps(self):
        """(the header's time stamp, the export directory's or None)."""
        rva, size = self.directory(EXPORT)
        export = self.u32(self.offset(rva) + 4) if rva and size else None
        return self.u32(self.time_stamp_at), export

    def set_time_stamps(self, epoch):
        """Dates the header and the export directory with <epoch>."""
        struct.pack_into("<I", self.data, self.time_stamp_at, epoch)
        rva, size = self.directory(EXPORT)
        if rva and size:
            struct.pack_into("<I", self.data, self.offset(rva) + 4, epoch)

    def checksum(self):
        """The PE checksum of the file as it is (its own field counted as zero)."""
        total = 0
        padded = bytes(self.data) + b"\0" * (len(self.data) % 2)
        for (word,) in struct.iter_unpack("<H", padded):
            total += word
        total -= self.u16(self.checksum_at) + self.u16(self.checksum_at + 2)
        while total >> 16:
            total = (total & 0xFFFF) + (total >> 16)
        return (total + len(self.data)) & 0xFFFFFFFF

    def stored_checksum(self):
        return self.u32(self.checksum_at)

    def update_checksum(self):
        struct.pack_into("<I", self.data, self.checksum_at, self.checksum())

    # Resources.

    def _entries(self, directory):
        """(id, or None for a named entry; the entry's target) of one resource directory."""
        named, ids = self.u16(directory + 12), self.u16(directory + 14)
        out = []
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
            out.append((None if name & 0x80000000 else name, target))
        return out

    def resources(self, kind):
        """{id or None: [bytes of each language's data]} of one resource type."""
        rva, _ = self.directory(RESOURCE)
        if not rva:
            return {}
        root = self.offset(rva)
        found = {}
        for type_id, target in self._entries(root):
            if type_id != kind or not target & 0x80000000:
                continue
            for name, name_target in self._entries(root + (target & 0x7FFFFFFF)):
                texts = found.setdefault(name, [])
                if not name_target & 0x80000000:
                    raise NotPE(f"resource {kind}/{name} has no language directory")
                for _, language in self._entries(root + (name_target & 0x7FFFFFFF)):
                    if language & 0x80000000:
                        raise NotPE(f"resource {kind}/{name} nests deeper than three levels")
                    data_rva, size = struct.unpack_from("<II", self.data, root + language)
                    at = self.offset(data_rva)
                    texts.append(bytes(self.data[at:at + size]))
        return found
