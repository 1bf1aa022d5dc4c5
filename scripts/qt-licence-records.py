#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Keeps what the release's licence notices are made from, once Qt is built.

    qt-licence-records.py <qtbase source> <build folder> <output folder>

Writes into the output folder:
  qt-source/                 the source's own licence texts (LICENSE*, LICENSES/,
                             Debian's copyright file) and every qt_attribution.json
                             with the licence and copyright files it names, at their places in
                             the source;
  qt-compiled-files.txt      "<target><TAB><file>" for each file below a folder with
                             a qt_attribution.json that a compile of that target
                             read, as the build's dependency records (ninja -t
                             deps) give them.
"""
import json
import os
import shutil
import subprocess
import sys


def copy(source, rel, out):
    target = os.path.join(out, "qt-source", rel)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copyfile(os.path.join(source, rel), target)


def licence_files(entry):
    named = entry.get("LicenseFiles") or []
    for key in ("LicenseFile", "CopyrightFile"):
        if entry.get(key):
            named = named + [entry[key]]
    return named


def main(source, build, out):
    source = os.path.realpath(source)
    if os.path.exists(out + "/qt-source"):
        shutil.rmtree(out + "/qt-source")
    for name in sorted(os.listdir(source)):
        if name.startswith("LICENSE") and os.path.isfile(os.path.join(source, name)):
            copy(source, name, out)
    for folder, _, files in os.walk(os.path.join(source, "LICENSES")):
        for name in files:
            copy(source, os.path.relpath(os.path.join(folder, name), source), out)
    if os.path.isfile(os.path.join(source, "debian/copyright")):
        copy(source, "debian/copyright", out)
    attributed = set()
    for folder, dirs, files in os.walk(source):
        dirs[:] = sorted(d for d in dirs if d not in (".git", "debian", "tests", "examples"))
        if "qt_attribution.json" not in files:
            continue
        rel_folder = os.path.relpath(folder, source)
        attributed.add(rel_folder)
        copy(source, os.path.join(rel_folder, "qt_attribution.json"), out)
        with open(os.path.join(folder, "qt_attribution.json"), encoding="utf-8") as f:
            records = json.load(f, strict=False)
        for entry in records if isinstance(records, list) else [records]:
            for named in licence_files(entry):
                rel = os.path.normpath(os.path.join(rel_folder, named))
                if os.path.isfile(os.path.join(source, rel)):
                    copy(source, rel, out)

    deps = subprocess.run(["ninja", "-C", build, "-t", "deps"], check=True,
                          capture_output=True, text=True).stdout
    seen = set()
    target = None
    for line in deps.splitlines():
        if line and not line[0].isspace():
            obj = line.split(":", 1)[0]
            target = None
            if "/CMakeFiles/" in obj:
                target = obj.split("/CMakeFiles/", 1)[1].split("/", 1)[0]
                target = target.removesuffix(".dir")
            continue
        path = line.strip()
        if not target or not path:
            continue
        path = os.path.realpath(os.path.join(build, path))
        if not path.startswith(source + os.sep):
            continue
        rel = os.path.relpath(path, source)
        parts = rel.split(os.sep)
        if any(os.sep.join(parts[:n]) in attributed for n in range(1, len(parts))):
            seen.add((target, rel))
    with open(os.path.join(out, "qt-compiled-files.txt"), "w", encoding="utf-8") as f:
        for target, rel in sorted(seen):
            f.write(f"{target}\t{rel}\n")
    if not seen:
        sys.exit("no dependency records in " + build)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
