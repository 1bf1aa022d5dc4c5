# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Qt's records, which kelmora.exe's license papers are made from, made from
the facts of the Qt build that its prefix keeps.

A static Qt made by scripts/build-windows-qt.sh keeps the raw facts of its
build in share/kelmora/build-facts/ (facts_job writes the same for a Qt built
otherwise):
  *.dsc and its files      the Debian source package Qt was built from
                           (or qtbase-source.tar.xz: the source folder itself)
  ninja-deps.txt.xz        `ninja -t deps` of the build: what each compile read
  roots.txt                "source<TAB>folder" and "build<TAB>folder": where
                           the source and the build lay, as the records name them

The records are made from them once for each version of this module, into
share/kelmora/records-<hash of this module>/ beside the facts, so that a
change here reaches every Qt already built, and never by building Qt again:
  qt-source/               the source's license texts (LICENSE*, LICENSES/,
                           Debian's copyright file) and every qt_attribution.json
                           with the license and copyright files it names, at
                           their places in the source
  qt-compiled-files.txt    "<target><TAB><file>" for each file below a folder
                           with a qt_attribution.json that a compile of that
                           target read
  qt-source.txt            "<source package><TAB><version>": the source Qt was
                           built from
"""
import glob
import hashlib
import json
import lzma
import os
import shutil
import subprocess
import tarfile
import tempfile

from .report import Failure

FACTS = os.path.join("share", "kelmora", "build-facts")
SKIPPED_FOLDERS = (".git", "debian", "tests", "examples")


def code_key():
    """What names the records' folder: the hash of the code that shapes them."""
    with open(__file__, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:12]


def records_folder(prefix):
    return os.path.join(prefix, "share", "kelmora", f"records-{code_key()}")


def missing_facts_line(prefix):
    return (f"{prefix} keeps no facts of its Qt build ({FACTS}/), which kelmora.exe's license papers "
            f"are made from: build Qt with scripts/build-windows-qt.sh, which keeps them, or write "
            f"them for a Qt you built yourself with `python3 packaging/tools qt-facts {prefix} "
            f"<its qtbase source folder> <its build folder>` (NOTICE.txt, docs/windows.md)")


def read_roots(facts):
    roots = {}
    with open(os.path.join(facts, "roots.txt"), encoding="utf-8") as f:
        for line in f:
            name, _, folder = line.rstrip("\n").partition("\t")
            roots[name] = os.path.normpath(folder)
    if set(roots) != {"source", "build"}:
        raise Failure(f"{facts}/roots.txt names {sorted(roots)}, not the source and the build")
    return roots


def unpack_source(facts, into):
    """Unpacks the source the facts keep into <into>; (source package, version)."""
    dscs = glob.glob(os.path.join(facts, "*.dsc"))
    tarballs = glob.glob(os.path.join(facts, "qtbase-source.tar.*"))
    if len(dscs) == 1:
        unpacked = subprocess.run(["dpkg-source", "--no-copy", "-x", dscs[0], into],
                                  capture_output=True, text=True)
        if unpacked.returncode != 0:
            raise Failure(f"dpkg-source cannot unpack {dscs[0]}: {unpacked.stderr.strip()}")
        fields = {}
        with open(dscs[0], encoding="utf-8") as f:
            for line in f:
                name, colon, value = line.partition(":")
                if colon and not line[0].isspace():
                    fields.setdefault(name, value.strip())
        return fields["Source"], fields["Version"]
    if len(tarballs) == 1 and not dscs:
        with tarfile.open(tarballs[0]) as tar:
            if hasattr(tarfile, "data_filter"):
                tar.extractall(into, filter="data")
            else:
                tar.extractall(into)
        changelog = os.path.join(into, "debian", "changelog")
        if not os.path.isfile(changelog):
            raise Failure(f"the source in {tarballs[0]} has no debian/changelog to name its version")
        with open(changelog, encoding="utf-8") as f:
            first = f.readline().split()
        return first[0], first[1].strip("()")
    raise Failure(f"{facts} keeps no one source (a .dsc with its files, or qtbase-source.tar.xz)")


def license_files(entry):
    named = entry.get("LicenseFiles") or []
    if isinstance(named, str):
        named = [named]
    for key in ("LicenseFile", "CopyrightFile"):
        if entry.get(key):
            named = named + [entry[key]]
    return named


def copy_licenses(source, out):
    """The source's license texts and attribution records into out/qt-source;
    the set of folders (relative to the source) that have a qt_attribution.json."""
    def copy(rel):
        target = os.path.join(out, "qt-source", rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(source, rel), target)

    for name in sorted(os.listdir(source)):
        if name.startswith("LICENSE") and os.path.isfile(os.path.join(source, name)):
            copy(name)
    for folder, _, files in os.walk(os.path.join(source, "LICENSES")):
        for name in files:
            copy(os.path.relpath(os.path.join(folder, name), source))
    if os.path.isfile(os.path.join(source, "debian", "copyright")):
        copy(os.path.join("debian", "copyright"))
    attributed = set()
    for folder, dirs, files in os.walk(source):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS)
        if "qt_attribution.json" not in files:
            continue
        rel_folder = os.path.relpath(folder, source)
        attributed.add(rel_folder)
        copy(os.path.join(rel_folder, "qt_attribution.json"))
        with open(os.path.join(folder, "qt_attribution.json"), encoding="utf-8") as f:
            records = json.load(f, strict=False)
        for entry in records if isinstance(records, list) else [records]:
            for named in license_files(entry):
                rel = os.path.normpath(os.path.join(rel_folder, named))
                if os.path.isfile(os.path.join(source, rel)):
                    copy(rel)
    return attributed


def compiled_files(deps, roots, attributed):
    """{(target, file)} of the files below an attributed folder each target's
    compiles read, from `ninja -t deps` output."""
    source, build = roots["source"], roots["build"]
    seen = set()
    target = None
    for line in deps.splitlines():
        if line and not line[0].isspace():
            obj = line.split(":", 1)[0]
            target = None
            if "/CMakeFiles/" in obj:
                target = obj.split("/CMakeFiles/", 1)[1].split("/", 1)[0].removesuffix(".dir")
            continue
        path = line.strip()
        if not target or not path:
            continue
        path = os.path.normpath(os.path.join(build, path))
        if not path.startswith(source + os.sep):
            continue
        parts = os.path.relpath(path, source).split(os.sep)
        if any(os.sep.join(parts[:n]) in attributed for n in range(1, len(parts))):
            seen.add((target, "/".join(parts)))
    return seen


def make(prefix):
    """The records folder of the Qt in <prefix>, made from its facts when missing."""
    prefix = os.path.abspath(prefix)
    out = records_folder(prefix)
    if os.path.isfile(os.path.join(out, ".complete")):
        return out
    facts = os.path.join(prefix, FACTS)
    if not os.path.isfile(os.path.join(facts, "roots.txt")):
        raise Failure(missing_facts_line(prefix))
    roots = read_roots(facts)
    parent = os.path.dirname(out)
    with tempfile.TemporaryDirectory(prefix=".records-", dir=parent) as work:
        source = os.path.join(work, "source")
        name, version = unpack_source(facts, source)
        made = os.path.join(work, "records")
        os.makedirs(made)
        attributed = copy_licenses(source, made)
        with lzma.open(os.path.join(facts, "ninja-deps.txt.xz"), "rt", encoding="utf-8") as f:
            seen = compiled_files(f.read(), roots, attributed)
        if not seen:
            raise Failure(f"{facts}: the dependency records name no file of the source {roots['source']}")
        with open(os.path.join(made, "qt-compiled-files.txt"), "w", encoding="utf-8") as f:
            f.writelines(f"{target}\t{rel}\n" for target, rel in sorted(seen))
        with open(os.path.join(made, "qt-source.txt"), "w", encoding="utf-8") as f:
            f.write(f"{name}\t{version}\n")
        open(os.path.join(made, ".complete"), "w").close()
        try:
            os.rename(made, out)
        except OSError:
            # Made meanwhile by another build: that one is the same.
            if not os.path.isfile(os.path.join(out, ".complete")):
                raise
    return out


def source_of(records):
    """(source package, version) Qt was built from, as its records say."""
    with open(os.path.join(records, "qt-source.txt"), encoding="utf-8") as f:
        name, version = f.read().strip().split("\t")
    return name, version


def write_facts(prefix, source, build):
    """Writes the facts of a Qt built otherwise into its prefix, from its
    qtbase source folder and its (ninja) build folder."""
    facts = os.path.join(prefix, FACTS)
    if os.path.exists(facts):
        raise Failure(f"{facts} exists already")
    deps = subprocess.run(["ninja", "-C", build, "-t", "deps"], check=True,
                          capture_output=True, text=True).stdout
    os.makedirs(facts)
    with lzma.open(os.path.join(facts, "ninja-deps.txt.xz"), "wt", encoding="utf-8") as f:
        f.write(deps)
    with tarfile.open(os.path.join(facts, "qtbase-source.tar.xz"), "w:xz") as tar:
        tar.add(source, arcname=".", filter=lambda info: None if info.name.endswith("/.git") else info)
    with open(os.path.join(facts, "roots.txt"), "w", encoding="utf-8") as f:
        f.write(f"source\t{os.path.abspath(source)}\nbuild\t{os.path.abspath(build)}\n")
