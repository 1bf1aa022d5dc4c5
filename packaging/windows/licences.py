#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Writes the licence papers of kelmora.exe from what its link put into it.

    licences.py --map kelmora.map --qt <static Qt prefix> --build <build folder>
                --notice NOTICE.txt.in --set NAME=VALUE... --out <folder>

Reads the linker map of kelmora.exe: which archives gave members to the link.
Those of the static Qt are matched with Qt's records in its prefix
(share/kelmora/: which files below a folder with a qt_attribution.json each
Qt target compiled, and the source's licence texts): every attribution entry
whose files a linked target compiled is a piece of kelmora.exe. Every other
archive or object outside the build folder must belong to a Debian package (the
compiler's runtime, MinGW-w64's C runtime and winpthreads): its copyright file
goes along, with the common licence texts it refers to. Writes into --out:
  NOTICE.txt                 the notice players read (from --notice, @NAME@
                             replaced by the --set values)
  LICENSE-PAGE.txt           with --page: that licence, then the notice (the
                             installer's licence page)
  licenses/THIRD-PARTY.txt   every piece: name, version, licence, copyright and
                             which file holds its licence text
  licenses/qt/...            Qt's LGPL and GPL texts and each piece's licence files
  licenses/mingw-w64/...     the runtime packages' copyright files
  licenses/common/...        the licence texts those name
Fails, naming it, when a piece has no licence text or an input of the link
cannot be placed. Text files get Windows line ends.
"""
import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys

QT_LICENCES = ["LGPL-3.0-only.txt", "GPL-3.0-only.txt"]
MEMBER = re.compile(r"(?:^|\s)([^\s()]+\.a)\(([^()\s]+)\)")
LOADED = re.compile(r"^LOAD (\S+)$", re.M)
COMMON = re.compile(r"/usr/share/common-licenses/([A-Za-z0-9][A-Za-z0-9.+_-]*[A-Za-z0-9+])")


class Failure(Exception):
    pass


def windows_text(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def as_txt(path):
    return path if path.lower().endswith((".txt", ".md")) else path + ".txt"


def words(value):
    if isinstance(value, list):
        return [w for v in value for w in words(v)]
    return [w for w in re.split(r"[\s,]+", value or "") if w]


def linked_inputs(map_text):
    """(archives that gave members, objects loaded) of a GNU ld map."""
    archives = {m.group(1) for m in MEMBER.finditer(map_text)}
    objects = {p for p in LOADED.findall(map_text) if not p.endswith(".a")}
    return archives, objects


def qt_archives(prefix):
    """The file name of each archive of the Qt prefix -> its CMake target."""
    names = {}
    pattern = re.compile(r"set_target_properties\(Qt6::(\w+) PROPERTIES(.*?)\)", re.S)
    for f in glob.glob(os.path.join(prefix, "lib", "cmake", "**", "*Targets-*.cmake"), recursive=True):
        with open(f, encoding="utf-8") as stream:
            for target, body in pattern.findall(stream.read()):
                for location in re.findall(r'IMPORTED_LOCATION_\w+ "([^"]+)"', body):
                    names[os.path.basename(location)] = target
    return names


def attribution_entries(records):
    """(folder, entry) of every qt_attribution.json in the records."""
    source = os.path.join(records, "qt-source")
    for path in sorted(glob.glob(os.path.join(source, "**", "qt_attribution.json"), recursive=True)):
        folder = os.path.relpath(os.path.dirname(path), source)
        with open(path, encoding="utf-8") as f:
            data = json.load(f, strict=False)
        for entry in data if isinstance(data, list) else [data]:
            yield folder, entry


def covers(folder, entry, path):
    """Whether an attribution entry in <folder> covers the source file <path>."""
    if not path.startswith(folder + "/"):
        return False
    rel = path[len(folder) + 1:]
    narrowed = entry.get("Path")
    if narrowed and not (rel == narrowed.rstrip("/") or rel.startswith(narrowed.rstrip("/") + "/")):
        return False
    files = words(entry.get("Files"))
    return not files or rel in files or os.path.basename(rel) in files


def qt_pieces(records, targets):
    """The attribution entries of files that the given Qt targets compiled."""
    compiled = []
    with open(os.path.join(records, "qt-compiled-files.txt"), encoding="utf-8") as f:
        for line in f:
            target, _, path = line.rstrip("\n").partition("\t")
            if target in targets:
                compiled.append(path)
    pieces = []
    for folder, entry in attribution_entries(records):
        if any(covers(folder, entry, path) for path in compiled):
            pieces.append((folder, entry))
    return pieces


def runtime_packages(paths):
    """Debian package -> its copyright file, for each path; fails on a path no package owns."""
    packages = {}
    for path in sorted(paths):
        real = os.path.realpath(path)
        found = subprocess.run(["dpkg", "-S", real], capture_output=True, text=True)
        if found.returncode != 0:
            raise Failure(f"{path}: linked into kelmora.exe, but no Debian package owns it")
        for package in found.stdout.split(":", 1)[0].split(","):
            package = package.strip()
            copyright_file = f"/usr/share/doc/{package}/copyright"
            if not os.path.isfile(copyright_file):
                raise Failure(f"{package} (of {path}) has no {copyright_file}")
            packages[package] = os.path.realpath(copyright_file)
    return packages


class Writer:
    def __init__(self, out):
        self.out = out
        self.written = {}

    def text(self, rel, text):
        target = os.path.join(self.out, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="") as f:
            f.write(windows_text(text))
        self.written[rel] = True
        return "\\".join(rel.split("/"))

    def copy(self, source, rel):
        with open(source, encoding="utf-8", errors="replace") as f:
            return self.text(rel, f.read())


def make(args):
    with open(args.map, encoding="utf-8", errors="replace") as f:
        archives, objects = linked_inputs(f.read())
    qt_prefix = os.path.realpath(args.qt)
    build = os.path.realpath(args.build)
    records = os.path.join(qt_prefix, "share", "kelmora")
    names = qt_archives(qt_prefix)

    targets, runtime = set(), set()
    for path in sorted(archives | objects):
        real = os.path.realpath(os.path.join(build, path))
        if real.startswith(build + os.sep):
            continue
        if real.startswith(qt_prefix + os.sep):
            if path in archives:
                name = os.path.basename(real)
                if name not in names:
                    raise Failure(f"{path}: an archive of Qt that no Qt target names")
                targets.add(names[name])
            continue
        if real.startswith("/usr/"):
            runtime.add(real)
            continue
        raise Failure(f"{path}: linked into kelmora.exe from outside Qt, the build and the system")
    if not targets:
        raise Failure("the link map names no archive of Qt")

    shutil.rmtree(os.path.join(args.out, "licenses"), ignore_errors=True)
    writer = Writer(args.out)
    listing = []
    source = os.path.join(records, "qt-source")
    qt_texts = []
    for name in QT_LICENCES:
        path = os.path.join(source, "LICENSES", name)
        if not os.path.isfile(path):
            raise Failure(f"Qt's {name} is missing from {source}/LICENSES")
        qt_texts.append(writer.copy(path, f"licenses/qt/{name}"))
    if os.path.isfile(os.path.join(source, "debian", "copyright")):
        qt_texts.append(writer.copy(os.path.join(source, "debian", "copyright"),
                                    "licenses/qt/debian-copyright.txt"))
    listing.append(("Qt " + args.values["QT_VERSION"],
                    f"Qt libraries ({', '.join(sorted(targets))})",
                    "GNU Lesser General Public License v3.0 only (LGPL-3.0-only)",
                    "Copyright (C) The Qt Company Ltd. and other contributors",
                    "https://www.qt.io/", qt_texts))

    for folder, entry in qt_pieces(records, targets):
        named = words(entry.get("LicenseFiles")) + words(entry.get("LicenseFile"))
        licence = entry.get("License", "")
        texts = []
        for rel in named:
            path = os.path.normpath(os.path.join(folder, rel))
            if not os.path.isfile(os.path.join(source, path)):
                raise Failure(f"{entry.get('Id')} ({folder}) is in kelmora.exe, "
                              f"but its licence text {path} is not in Qt's records")
            texts.append(writer.copy(os.path.join(source, path), as_txt(f"licenses/qt/{path}")))
        if not texts and "public domain" not in licence.lower():
            raise Failure(f"{entry.get('Id')} ({folder}) is in kelmora.exe, but has no licence text")
        for rel in words(entry.get("CopyrightFile")):
            path = os.path.normpath(os.path.join(folder, rel))
            if os.path.isfile(os.path.join(source, path)):
                texts.append(writer.copy(os.path.join(source, path), as_txt(f"licenses/qt/{path}")))
        version = entry.get("Version", "")
        listing.append((f"{entry.get('Name', entry.get('Id'))} {version}".strip(),
                        f"part of Qt ({folder})",
                        f"{licence} ({entry.get('LicenseId', '')})".replace(" ()", ""),
                        entry.get("Copyright", "see the licence text"),
                        entry.get("Homepage", ""), texts))

    common = set()
    for package, copyright_file in sorted(runtime_packages(runtime).items()):
        with open(copyright_file, encoding="utf-8", errors="replace") as f:
            text = f.read()
        rel = f"licenses/mingw-w64/{os.path.basename(os.path.dirname(copyright_file))}.txt"
        shown = writer.text(rel, text)
        common.update(COMMON.findall(text))
        listing.append((f"{package} (Debian)", "the compiler's and MinGW-w64's runtime, statically linked",
                        "see the copyright file (GCC's runtime: GPL-3.0 with the GCC Runtime Library "
                        "Exception; MinGW-w64: ZPL-2.1 and others)" if "gcc" in package else
                        "see the copyright file", "see the copyright file", "", [shown]))
    common_texts = []
    for name in sorted(common):
        path = f"/usr/share/common-licenses/{name}"
        if os.path.isfile(path):
            common_texts.append(writer.copy(path, f"licenses/common/{name}.txt"))

    listing.append(("Kelmora UI font", "built into kelmora.exe", "SIL Open Font License 1.1",
                    "see OFL.txt", "", ["OFL.txt"]))
    listing.append(("Kelmora " + args.values["VERSION"], "the program", "MIT", "The Kelmora developers",
                    args.values.get("HOMEPAGE", ""), ["LICENSE.txt"]))

    lines = ["What kelmora.exe is made of, and under which licences",
             "(generated from the link of kelmora.exe; the files named are beside this one,",
             "or at the top of the release)", ""]
    for name, what, licence, copyright_text, homepage, texts in listing:
        lines += [f"== {name}", f"   {what}", f"   Licence: {licence}"]
        lines += ["   " + line.strip() for line in f"Copyright: {copyright_text}".splitlines() if line.strip()]
        if homepage:
            lines.append(f"   Home page: {homepage}")
        lines += [f"   Licence text: {t}" for t in texts]
        lines.append("")
    if common_texts:
        lines.append("Licence texts the Debian copyright files refer to (/usr/share/common-licenses):")
        lines += [f"   {t}" for t in common_texts]
        lines.append("")
    writer.text("licenses/THIRD-PARTY.txt", "\n".join(lines))

    with open(args.notice, encoding="utf-8") as f:
        notice = f.read()
    for name, value in args.values.items():
        notice = notice.replace(f"@{name}@", value)
    left = re.findall(r"@[A-Z_]+@", notice)
    if left:
        raise Failure(f"{args.notice}: no value for {', '.join(sorted(set(left)))}")
    writer.text("NOTICE.txt", notice)
    if args.page:
        with open(args.page, encoding="utf-8") as f:
            writer.text("LICENSE-PAGE.txt", f.read().rstrip("\n") + "\n\n\n" + notice)
    print(f"licences: {len(listing)} pieces, Qt targets {' '.join(sorted(targets))}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True)
    parser.add_argument("--qt", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--notice", required=True)
    parser.add_argument("--set", action="append", default=[], metavar="NAME=VALUE")
    parser.add_argument("--out", required=True)
    parser.add_argument("--page", help="Kelmora's licence: LICENSE-PAGE.txt is it and the notice")
    args = parser.parse_args()
    args.values = dict(item.split("=", 1) for item in args.set)
    for needed in ("VERSION", "QT_VERSION"):
        if needed not in args.values:
            parser.error(f"--set {needed}=... is needed")
    try:
        make(args)
    except Failure as failure:
        sys.exit(f"FAIL: {failure}")


if __name__ == "__main__":
    main()
