#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
# kelmora.exe carries its application manifest: one RT_MANIFEST resource with
# the id 1, which asks for the user's own rights (asInvoker), names every
# Windows from Vista to 10/11 as supported, depends on the common controls 6,
# is per-monitor-v2 DPI aware (true/pm before Windows 10) and long-path aware.
# Read straight out of the PE file's resource directory.
#
#   bash packaging/windows/check-manifest.sh path/to/kelmora.exe
set -euo pipefail
# shellcheck source-path=SCRIPTDIR
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
arguments 1 1 "path/to/kelmora.exe" "$@"
exec python3 - "$1" <<'PYEOF'
import struct
import sys
import xml.etree.ElementTree as ET

data = open(sys.argv[1], "rb").read()


def u16(at):
    return struct.unpack_from("<H", data, at)[0]


def u32(at):
    return struct.unpack_from("<I", data, at)[0]


def fail(why):
    sys.exit(f"FAIL: {why}")


if data[:2] != b"MZ":
    fail("not a PE file")
pe = u32(0x3C)
if data[pe:pe + 4] != b"PE\0\0":
    fail("not a PE file")
coff = pe + 4
sections, optional_size = u16(coff + 2), u16(coff + 16)
optional = coff + 20
magic = u16(optional)
directories = optional + (112 if magic == 0x20B else 96)
resource_rva = u32(directories + 2 * 8)
if resource_rva == 0:
    fail("no resources at all")
table = optional + optional_size
spans = []
for i in range(sections):
    s = table + 40 * i
    virtual_size, rva, raw_size, raw_at = struct.unpack_from("<IIII", data, s + 8)
    spans.append((rva, max(virtual_size, raw_size), raw_at))


def offset(rva):
    for start, size, raw_at in spans:
        if start <= rva < start + size:
            return raw_at + rva - start
    fail(f"RVA {rva:#x} lies in no section")


root = offset(resource_rva)


def entries(directory):
    """(id or None for a named entry, offset of the entry's target) of one directory."""
    named, ids = u16(directory + 12), u16(directory + 14)
    out = []
    for i in range(named + ids):
        e = directory + 16 + 8 * i
        name, target = u32(e), u32(e + 4)
        out.append((None if name & 0x80000000 else name, target))
    return out


manifests = [(name, target) for kind, target in entries(root) if kind == 24
             for name, target in entries(root + (target & 0x7FFFFFFF))]
if [name for name, _ in manifests] != [1]:
    fail(f"RT_MANIFEST resources with the ids {[name for name, _ in manifests]}, not the one id 1")
languages = entries(root + (manifests[0][1] & 0x7FFFFFFF))
if len(languages) != 1 or languages[0][1] & 0x80000000:
    fail("the manifest resource is not a single data entry")
data_entry = root + languages[0][1]
at, size = offset(u32(data_entry)), u32(data_entry + 4)
text = data[at:at + size]
try:
    manifest = ET.fromstring(text)
except ET.ParseError as error:
    fail(f"the manifest is not well-formed XML: {error}")
print(f"ok: one manifest resource (id 1, {size} bytes)")

V1 = "{urn:schemas-microsoft-com:asm.v1}"
V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"
WS2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
WS2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
if manifest.tag != V1 + "assembly":
    fail(f"the manifest's root is {manifest.tag}")


def only(path, what):
    found = manifest.findall(path)
    if len(found) != 1:
        fail(f"{len(found)} {what} in the manifest, not one")
    return found[0]


level = only(f"{V3}trustInfo/{V3}security/{V3}requestedPrivileges/{V3}requestedExecutionLevel",
             "requestedExecutionLevel")
if level.get("level") != "asInvoker" or level.get("uiAccess", "false") != "false":
    fail(f"execution level {level.attrib}")
print("ok: asInvoker")

systems = {e.get("Id", "").lower()
           for e in manifest.findall(f"{COMPAT}compatibility/{COMPAT}application/{COMPAT}supportedOS")}
wanted = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10 and 11",
}
missing = [name for guid, name in wanted.items() if guid not in systems]
if missing:
    fail(f"supportedOS lacks Windows {', '.join(missing)}")
print("ok: supportedOS from Vista to Windows 10 and 11")

controls = [a for a in manifest.findall(f"{V1}dependency/{V1}dependentAssembly/{V1}assemblyIdentity")
            if a.get("name") == "Microsoft.Windows.Common-Controls"]
if len(controls) != 1 or controls[0].get("version") != "6.0.0.0" or \
        controls[0].get("publicKeyToken") != "6595b64144ccf1df" or controls[0].get("type") != "win32":
    fail("no dependency on the common controls 6.0.0.0")
print("ok: common controls 6")

settings = f"{V3}application/{V3}windowsSettings/"
awareness = only(settings + WS2016 + "dpiAwareness", "dpiAwareness").text or ""
if awareness.replace(" ", "").split(",")[0].lower() != "permonitorv2":
    fail(f"dpiAwareness is {awareness!r}, not PerMonitorV2 first")
aware = (only(settings + WS2005 + "dpiAware", "dpiAware").text or "").strip().lower()
if aware not in ("true/pm", "per monitor"):
    fail(f"dpiAware is {aware!r}, not true/pm")
print("ok: per-monitor-v2 DPI awareness, true/pm before it")

if (only(settings + WS2016 + "longPathAware", "longPathAware").text or "").strip().lower() != "true":
    fail("not longPathAware")
print("ok: longPathAware")
PYEOF
