# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The license papers of a release (the layout: papers.py), from one of two
inputs:

- kelmora.exe (windows): the linker's map says which archives gave members to
  the link. Those of the static Qt are matched with Qt's records
  (qt_records.py): every attribution entry whose files a linked Qt target
  compiled is a piece of kelmora.exe, with Qt's LGPL and GPL texts from its
  source. Every other archive or object outside the build folder must belong
  to a Debian package (the compiler's runtime, MinGW-w64's C runtime and
  winpthreads).
- the portable folder (portable): every bundled file and the machine's file it
  was copied from. Each must belong to a Debian package, or come from the Qt
  the program was built with.

Each Debian package's copyright file goes along, with the common license texts
it refers to. A piece without license text, or an input that cannot be placed,
stops the papers, naming it."""
import glob
import json
import os
import re
from collections import OrderedDict

from . import debian, qt_records
from .papers import Papers, Piece, fill
from .report import Failure

QT_LICENSES = ["LGPL-3.0-only.txt", "GPL-3.0-only.txt"]
QT_LICENSE = "GNU Lesser General Public License v3.0 only (LGPL-3.0-only)"
QT_COPYRIGHT = "Copyright (C) The Qt Company Ltd. and other contributors"
MEMBER = re.compile(r"(?:^|\s)([^\s()]+\.a)\(([^()\s]+)\)")
LOADED = re.compile(r"^LOAD (\S+)$", re.M)
# The bundled files that are Qt in the portable folder.
QT_FILES = re.compile(r"^(lib/libQt6|plugins/|translations/)")


def words(value):
    if isinstance(value, list):
        return [w for v in value for w in words(v)]
    return [w for w in re.split(r"[\s,]+", value or "") if w]


def as_txt(path):
    return path if path.lower().endswith((".txt", ".md")) else path + ".txt"


def snapshot(source, version):
    """Where snapshot.debian.org keeps a source package (it names versions with + and : escaped)."""
    return f"https://snapshot.debian.org/package/{source}/{version.replace('+', '%2B').replace(':', '%3A')}/"


def own_pieces(values):
    return [Piece("Kelmora UI font", "built into the program", "SIL Open Font License 1.1",
                  "see OFL.txt", texts=["OFL.txt"]),
            Piece("Kelmora " + values["VERSION"], "the program", "MIT", "The Kelmora developers",
                  values.get("HOMEPAGE", ""), texts=["LICENSE.txt"])]


def debian_pieces(papers, packages, what):
    """A piece for each Debian package: {package name: (Package, [files])}."""
    pieces = []
    for _, (package, files) in sorted(packages.items()):
        pieces.append(Piece(f"{package.name} {package.version} (Debian)", what(package),
                            "see the copyright file", "see the copyright file",
                            sources=[f"{package.source} {package.source_version}"], files=sorted(files),
                            texts=[papers.debian_copyright(package)]))
    return pieces


def write(papers, subject, pieces, notice, values, page=None):
    common = papers.common_licenses()
    papers.listing(subject, pieces, common)
    text = fill(notice, values)
    papers.text("NOTICE.txt", text)
    if page:
        with open(page, encoding="utf-8") as f:
            papers.text("LICENSE-PAGE.txt", f.read().rstrip("\n") + "\n\n\n" + text)
    print(f"licenses: {len(pieces)} pieces, {len(common)} common license texts")


# kelmora.exe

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
    return [(folder, entry) for folder, entry in attribution_entries(records)
            if any(covers(folder, entry, path) for path in compiled)]


def link_inputs(map_file, qt_prefix, build):
    """(Qt targets, Debian packages) of what the link put into kelmora.exe."""
    with open(map_file, encoding="utf-8", errors="replace") as f:
        archives, objects = linked_inputs(f.read())
    names = qt_archives(qt_prefix)
    targets, packages = set(), {}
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
        if not real.startswith("/usr/"):
            raise Failure(f"{path}: linked into kelmora.exe from outside Qt, the build and the system")
        package = debian.package_of(real)
        if package is None:
            raise Failure(f"{path}: linked into kelmora.exe, but no Debian package owns it")
        packages.setdefault(package.name, (package, []))
    if not targets:
        raise Failure("the link map names no archive of Qt")
    return targets, packages


def windows(map_file, qt_prefix, build, notice, values, out, page=None):
    """The papers of kelmora.exe into <out>; values: VERSION, QT_VERSION, HOMEPAGE."""
    qt_prefix, build = os.path.realpath(qt_prefix), os.path.realpath(build)
    records = qt_records.records_folder(qt_prefix)
    if not os.path.isfile(os.path.join(records, ".complete")):
        if not os.path.isdir(os.path.join(qt_prefix, qt_records.FACTS)):
            raise Failure(qt_records.missing_facts_line(qt_prefix))
        raise Failure(f"Qt's records are not made yet: python3 packaging/tools qt-records {qt_prefix}")
    targets, packages = link_inputs(map_file, qt_prefix, build)
    source_name, source_version = qt_records.source_of(records)
    values = dict(values, QT_SOURCE=source_name, QT_SOURCE_VERSION=source_version)

    papers = Papers(out, windows=True)
    source = os.path.join(records, "qt-source")
    qt_texts = []
    for name in QT_LICENSES:
        path = os.path.join(source, "LICENSES", name)
        if not os.path.isfile(path):
            raise Failure(f"Qt's {name} is missing from {source}/LICENSES")
        qt_texts.append(papers.copy(path, f"licenses/qt/{name}"))
    if os.path.isfile(os.path.join(source, "debian", "copyright")):
        qt_texts.append(papers.copy(os.path.join(source, "debian", "copyright"),
                                    "licenses/qt/debian-copyright.txt"))
    pieces = [Piece("Qt " + values["QT_VERSION"], f"Qt libraries ({', '.join(sorted(targets))})",
                    QT_LICENSE, QT_COPYRIGHT, "https://www.qt.io/",
                    sources=[f"{source_name} {source_version}"], texts=qt_texts)]

    for folder, entry in qt_pieces(records, targets):
        license = entry.get("License", "")
        texts = []
        for rel in words(entry.get("LicenseFiles")) + words(entry.get("LicenseFile")):
            path = os.path.normpath(os.path.join(folder, rel))
            if not os.path.isfile(os.path.join(source, path)):
                raise Failure(f"{entry.get('Id')} ({folder}) is in kelmora.exe, "
                              f"but its license text {path} is not in Qt's records")
            texts.append(papers.copy(os.path.join(source, path), as_txt(f"licenses/qt/{path}")))
        if not texts and "public domain" not in license.lower():
            raise Failure(f"{entry.get('Id')} ({folder}) is in kelmora.exe, but has no license text")
        for rel in words(entry.get("CopyrightFile")):
            path = os.path.normpath(os.path.join(folder, rel))
            if os.path.isfile(os.path.join(source, path)):
                texts.append(papers.copy(os.path.join(source, path), as_txt(f"licenses/qt/{path}")))
        pieces.append(Piece(f"{entry.get('Name', entry.get('Id'))} {entry.get('Version', '')}".strip(),
                            f"part of Qt ({folder})",
                            f"{license} ({entry.get('LicenseId', '')})".replace(" ()", ""),
                            entry.get("Copyright", "see the license text"), entry.get("Homepage", ""),
                            texts=texts))

    pieces += debian_pieces(papers, packages, lambda package: (
        "the compiler's and MinGW-w64's runtime, statically linked" +
        ("; GCC's runtime is under GPL-3.0 with the GCC Runtime Library Exception"
         if "gcc" in package.name else "")))
    pieces += own_pieces(values)
    write(papers, "kelmora.exe", pieces, notice, values, page)
    print(f"licenses: Qt targets {' '.join(sorted(targets))}")


# The portable folder

def portable(folder, origins, qt_prefix, notice, values):
    """The papers of the portable folder; origins: {file in the folder: the
    machine's file it was copied from}; values: VERSION, QT_VERSION, HOMEPAGE."""
    qt_prefix = os.path.realpath(qt_prefix)
    papers = Papers(folder, windows=False)
    packages = OrderedDict()
    qt_files, qt_sources, qt_own = [], set(), False
    for file, origin in sorted(origins.items()):
        package = debian.package_of(origin)
        if package is None:
            if not os.path.realpath(origin).startswith(qt_prefix + os.sep):
                raise Failure(f"{file}: {origin} comes from no Debian package and not from Qt in "
                              f"{qt_prefix}; the folder has no license for it")
            qt_files.append(file)
            qt_own = True
            continue
        packages.setdefault(package.name, (package, []))[1].append(file)
        if QT_FILES.match(file):
            qt_sources.add((package.source, package.source_version))
    lgpl, gpl = papers.common_license("LGPL-3"), papers.common_license("GPL-3")
    sources = [f"{name} {version}" for name, version in sorted(qt_sources)]
    if qt_own:
        sources.append(f"Qt {values['QT_VERSION']} ({qt_prefix})")
    pieces = [Piece("Qt " + values["QT_VERSION"],
                    "the libraries lib/libQt6*, everything in plugins/ and the texts in translations/",
                    QT_LICENSE, QT_COPYRIGHT, "https://www.qt.io/", sources=sources, files=qt_files,
                    texts=[lgpl, gpl])]
    pieces += debian_pieces(papers, packages, lambda package: "bundled from Debian's package")
    pieces += own_pieces(values)
    qt_papers = sorted({p.texts[0] for p in pieces[1:-2] if any(QT_FILES.match(f) for f in p.files)})
    values = dict(values,
                  QT_SOURCES="\n".join(f"  {name} {version}: {snapshot(name, version)}"
                                       for name, version in sorted(qt_sources)) +
                  (f"\n  Qt {values['QT_VERSION']} ({qt_prefix})" if qt_own else ""),
                  QT_COPYRIGHTS="\n".join(f"  {p}" for p in qt_papers),
                  QT_MINOR=".".join(values["QT_VERSION"].split(".")[:2]))
    write(papers, "this folder", pieces, notice, values)
