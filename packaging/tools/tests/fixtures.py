# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Small made-up inputs of the release tools."""
import os
import struct

MANIFEST = b"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3"><security><requestedPrivileges>
    <requestedExecutionLevel level="asInvoker" uiAccess="false"/>
  </requestedPrivileges></security></trustInfo>
  <compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1"><application>
    <supportedOS Id="{e2011457-1546-43c5-a5fe-008deee3d3f0}"/>
    <supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>
    <supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>
    <supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>
    <supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>
  </application></compatibility>
  <dependency><dependentAssembly>
    <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
      processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
  </dependentAssembly></dependency>
  <application xmlns="urn:schemas-microsoft-com:asm.v3"><windowsSettings>
    <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>
    <dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>
    <longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>
  </windowsSettings></application>
</assembly>
"""
HARDENED = 0x0020 | 0x0040 | 0x0100
TEXT_AT, RSRC_AT, EDATA_AT, RELOC_AT = 0x400, 0x600, 0x1000, 0x1200
RSRC_RVA, EDATA_RVA, RELOC_RVA = 0x2000, 0x3000, 0x4000


def resource_tree(manifests):
    """A resource section at RSRC_RVA: type 24, the given ids, one language each."""
    def directory(entries):
        return struct.pack("<IIHHHH", 0, 0, 0, 0, 0, len(entries)) + b"".join(
            struct.pack("<II", name, target) for name, target in entries)

    # Layout: root, type directory, a language directory per id, data entries, data.
    root_size = 16 + 8
    type_size = 16 + 8 * len(manifests)
    language_size = 16 + 8
    ids = list(manifests)
    type_at = root_size
    languages_at = type_at + type_size
    entries_at = languages_at + language_size * len(ids)
    data_at = entries_at + 16 * len(ids)
    out = directory([(24, 0x80000000 | type_at)])
    out += directory([(id_, 0x80000000 | (languages_at + language_size * i)) for i, id_ in enumerate(ids)])
    for i in range(len(ids)):
        out += directory([(1033, entries_at + 16 * i)])
    data, at = b"", data_at
    for i, id_ in enumerate(ids):
        out += struct.pack("<IIII", RSRC_RVA + at, len(manifests[id_]), 0, 0)
        data += manifests[id_]
        at += len(manifests[id_])
    return out + data


def program(flags=HARDENED, manifests=None, relocations=True, text=b"",
            machine=0x8664, magic=0x20B):
    """A small PE32+ file with .text, .rsrc (the manifests, {id: bytes}),
    .edata (an export directory dated 1000) and .reloc."""
    manifests = {1: MANIFEST} if manifests is None else manifests
    rsrc = resource_tree(manifests) if manifests else b""
    sections = [(b".text", 0x1000, TEXT_AT, text.ljust(0x200, b"\0")),
                (b".rsrc", RSRC_RVA, RSRC_AT, rsrc.ljust((len(rsrc) + 0x1FF) // 0x200 * 0x200 or 0x200, b"\0")),
                (b".edata", EDATA_RVA, EDATA_AT, struct.pack("<II", 0, 1000).ljust(0x200, b"\0")),
                (b".reloc", RELOC_RVA, RELOC_AT, b"\x00\x10\0\0\x0c\0\0\0".ljust(0x200, b"\0"))]
    # .rsrc may be longer than its slot: lay the sections out one after the other.
    layout, at = [], 0x400
    for name, rva, _, body in sections:
        layout.append((name, rva, at, body))
        at += len(body)
    pe_at = 0x40
    data = bytearray(at)
    data[0:2] = b"MZ"
    struct.pack_into("<I", data, 0x3C, pe_at)
    data[pe_at:pe_at + 4] = b"PE\0\0"
    struct.pack_into("<HHIIIHH", data, pe_at + 4, machine, len(layout), 1000, 0, 0, 240, 0x22)
    optional = pe_at + 24
    struct.pack_into("<H", data, optional, magic)
    struct.pack_into("<H", data, optional + 70, flags)
    directories = optional + (112 if magic == 0x20B else 96)
    struct.pack_into("<I", data, directories - 4, 16)
    if manifests:
        struct.pack_into("<II", data, directories + 2 * 8, RSRC_RVA, len(rsrc))
    struct.pack_into("<II", data, directories, EDATA_RVA, 40)
    if relocations:
        struct.pack_into("<II", data, directories + 5 * 8, RELOC_RVA, 12)
    table = optional + 240
    for i, (name, rva, raw_at, body) in enumerate(layout):
        struct.pack_into("<8sIIII", data, table + 40 * i, name, len(body), rva, len(body), raw_at)
        data[raw_at:raw_at + len(body)] = body
    return bytes(data)


def write(path, text, mode="w"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
        f.write(text)


def elf(needed=(), versions=None):
    """A small 64-bit ELF library: its dynamic section names <needed>, its
    version needs ask <versions> ({library: [version, ...]}) of each."""
    versions = versions or {}
    strings = bytearray(b"\0")

    def string(text):
        at = len(strings)
        strings.extend(text.encode() + b"\0")
        return at

    dynamic = b"".join(struct.pack("<qQ", 1, string(name)) for name in needed) + struct.pack("<qQ", 0, 0)
    verneed = b""
    for i, (library, names) in enumerate(versions.items()):
        last = i == len(versions) - 1
        verneed += struct.pack("<HHIII", 1, len(names), string(library), 16,
                               0 if last else 16 + 16 * len(names))
        for j, name in enumerate(names):
            verneed += struct.pack("<IHHII", 0, 0, 2 + j, string(name), 0 if j == len(names) - 1 else 16)
    bodies = [(3, bytes(strings), 0, 0), (6, dynamic, 1, 0), (0x6FFFFFFE, verneed, 1, len(versions))]
    at, data = 64, bytearray()
    headers = [struct.pack("<IIQQQQIIQQ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)]
    for kind, body, link, info in bodies:
        headers.append(struct.pack("<IIQQQQIIQQ", 0, kind, 0, 0, at + len(data), len(body), link, info, 8, 0))
        data += body
    shoff = 64 + len(data)
    head = b"\x7fELF" + bytes([2, 1, 1]) + bytes(9)
    head += struct.pack("<HHIQQQIHHHHHH", 3, 62, 1, 0, 0, shoff, 0, 64, 0, 0, 64, len(headers), 0)
    return head + bytes(data) + b"".join(headers)
