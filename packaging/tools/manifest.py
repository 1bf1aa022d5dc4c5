# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""kelmora.exe's application manifest: one RT_MANIFEST resource with the id 1,
which asks for the user's own rights (asInvoker), names every Windows from
Vista to 10/11 as supported, depends on the common controls 6, is
per-monitor-v2 DPI aware (true/pm before Windows 10) and long-path aware."""
import xml.etree.ElementTree as ET

from . import pe
from .report import Failure

V1 = "{urn:schemas-microsoft-com:asm.v1}"
V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"
WS2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
WS2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
SYSTEMS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10 and 11",
}


def manifest_text(program):
    """The bytes of the program's one manifest; fails unless there is exactly one, id 1."""
    manifests = program.resources(pe.RT_MANIFEST)
    if list(manifests) != [1]:
        raise Failure(f"RT_MANIFEST resources with the ids {list(manifests)}, not the one id 1")
    if len(manifests[1]) != 1:
        raise Failure(f"the manifest resource has {len(manifests[1])} languages, not one")
    return manifests[1][0]


def check(program):
    """Checks the manifest of a pe.Program; prints what it finds, raises Failure at the first fault."""
    text = manifest_text(program)
    try:
        manifest = ET.fromstring(text)
    except ET.ParseError as error:
        raise Failure(f"the manifest is not well-formed XML: {error}") from None
    print(f"ok: one manifest resource (id 1, {len(text)} bytes)")
    if manifest.tag != V1 + "assembly":
        raise Failure(f"the manifest's root is {manifest.tag}")

    def only(path, what):
        found = manifest.findall(path)
        if len(found) != 1:
            raise Failure(f"{len(found)} {what} in the manifest, not one")
        return found[0]

    level = only(f"{V3}trustInfo/{V3}security/{V3}requestedPrivileges/{V3}requestedExecutionLevel",
                 "requestedExecutionLevel")
    if level.get("level") != "asInvoker" or level.get("uiAccess", "false") != "false":
        raise Failure(f"execution level {level.attrib}")
    print("ok: asInvoker")

    systems = {e.get("Id", "").lower()
               for e in manifest.findall(f"{COMPAT}compatibility/{COMPAT}application/{COMPAT}supportedOS")}
    missing = [name for guid, name in SYSTEMS.items() if guid not in systems]
    if missing:
        raise Failure(f"supportedOS lacks Windows {', '.join(missing)}")
    print("ok: supportedOS from Vista to Windows 10 and 11")

    controls = [a for a in manifest.findall(f"{V1}dependency/{V1}dependentAssembly/{V1}assemblyIdentity")
                if a.get("name") == "Microsoft.Windows.Common-Controls"]
    if len(controls) != 1 or controls[0].get("version") != "6.0.0.0" or \
            controls[0].get("publicKeyToken") != "6595b64144ccf1df" or controls[0].get("type") != "win32":
        raise Failure("no dependency on the common controls 6.0.0.0")
    print("ok: common controls 6")

    settings = f"{V3}application/{V3}windowsSettings/"
    awareness = only(settings + WS2016 + "dpiAwareness", "dpiAwareness").text or ""
    if awareness.replace(" ", "").split(",")[0].lower() != "permonitorv2":
        raise Failure(f"dpiAwareness is {awareness!r}, not PerMonitorV2 first")
    aware = (only(settings + WS2005 + "dpiAware", "dpiAware").text or "").strip().lower()
    if aware not in ("true/pm", "per monitor"):
        raise Failure(f"dpiAware is {aware!r}, not true/pm")
    print("ok: per-monitor-v2 DPI awareness, true/pm before it")

    if (only(settings + WS2016 + "longPathAware", "longPathAware").text or "").strip().lower() != "true":
        raise Failure("not longPathAware")
    print("ok: longPathAware")
