# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Whether a release carries complete license papers (the layout: papers.py):
the Windows zip or the unpacked portable folder.

In both: NOTICE.txt, LICENSE.txt and OFL.txt are there and README.txt names the
notice; every file licenses/THIRD-PARTY.txt names as a license text is there
and not empty; the Qt piece has the LGPL's and the GPL's text, and the notice
names its version (the linked Qt's) and each of its sources; every common
license a Debian copyright file refers to is in licenses/common/; every file
in lib/, plugins/ and translations/ is listed once, and every listed file is
there. In the zip also: the notice names Kelmora's source and how to relink,
and the pieces Qt builds in from its own copies and the compiler's runtime
are listed."""
import os
import re
import zipfile

from . import debian
from .papers import LISTING, read_listing
from .report import Report

# Qt's own copies that kelmora.exe links, by their folders below src/3rdparty.
BUILT_IN = ["zlib", "pcre2", "libpng", "libjpeg", "freetype", "harfbuzz-ng", "double-conversion"]
BUNDLED = ("lib/", "plugins/", "translations/")
QT_BUILD = re.compile(rb"Qt (\d+\.\d+\.\d+) \([^()]* shared \(dynamic\) [a-z]+ build")


class Release:
    """The files of a release: a zip or a folder."""

    def __init__(self, path):
        self.path = path
        if zipfile.is_zipfile(path):
            self.zip = zipfile.ZipFile(path)
            self.names = {n for n in self.zip.namelist() if not n.endswith("/")}
        else:
            self.zip = None
            self.names = {os.path.relpath(os.path.join(d, f), path).replace(os.sep, "/")
                          for d, _, files in os.walk(path) for f in files}

    def read(self, name):
        if name not in self.names:
            return b""
        if self.zip:
            return self.zip.read(name)
        with open(os.path.join(self.path, name), "rb") as f:
            return f.read()

    def text(self, name):
        return self.read(name).decode("utf-8", "replace")


def linked_qt_version(release, given):
    """The version of the Qt the release holds: given (a static Qt), or what
    lib/libQt6Core.so.6 says it is."""
    if given:
        return given
    found = QT_BUILD.search(release.read("lib/libQt6Core.so.6"))
    return found.group(1).decode() if found else None


def check(path, qt_version=None):
    """Checks the release at <path>; the Report."""
    report = Report()
    release = Release(path)
    windows = release.zip is not None
    notice, readme, listing = release.text("NOTICE.txt"), release.text("README.txt"), release.text(LISTING)
    for name in ("NOTICE.txt", LISTING, "LICENSE.txt", "OFL.txt"):
        report.need(release.read(name).strip(), name, f"missing: {name}")
    languages = 2 if windows else 1
    report.need(readme.count("NOTICE.txt") >= languages, "README.txt names NOTICE.txt",
                "README.txt does not name NOTICE.txt" + (" in both languages" if windows else ""))

    pieces = read_listing(listing)
    texts = sorted({t for piece in pieces for t in piece["License text"]})
    missing = [t for t in texts if not release.read(t).strip()]
    report.need(pieces and texts and not missing, f"every piece's license text is there ({len(texts)} files)",
                f"license texts missing or empty: {missing}")

    qt = [p for p in pieces if re.fullmatch(r"Qt \d+\.\d+\.\d+", p["name"])]
    if report.need(len(qt) == 1, "one Qt piece", f"{len(qt)} Qt pieces in {LISTING}, not one"):
        qt = qt[0]
        names = [os.path.basename(t) for t in qt["License text"]]
        report.need(any(n.startswith("LGPL-3") for n in names) and any(n.startswith("GPL-3") for n in names),
                    "Qt's LGPL-3 and GPL-3 texts", f"Qt's LGPL-3 or GPL-3 text is not listed: {names}")
        version = linked_qt_version(release, qt_version)
        report.need(version and qt["name"] == f"Qt {version}" and f"Qt {version}" in notice,
                    f"the papers name Qt {version}, the linked one",
                    f"NOTICE.txt or {LISTING} does not name Qt {version}, the version linked")
        for source in qt["Source"]:
            report.need(source in notice, f"the notice names Qt's source {source}",
                        f"NOTICE.txt does not name {source}, a source of Qt")
        report.need(qt["Source"], "Qt's source is listed", "Qt's source is not listed")

    common = set()
    for text in texts:
        if text.startswith("licenses/debian/"):
            common |= debian.common_licenses(release.text(text))
    lacking = sorted(n for n in common if not release.read(f"licenses/common/{n}.txt").strip())
    report.need(not lacking, f"every common license the copyright files name ({len(common)})",
                f"a copyright file refers to /usr/share/common-licenses/{', '.join(lacking)}, "
                f"which licenses/common/ lacks")

    listed = [f for piece in pieces for f in piece["File"]]
    twice = sorted({f for f in listed if listed.count(f) > 1})
    report.need(not twice, "every bundled file listed once", f"{LISTING} lists twice: {twice}")
    gone = sorted(f for f in listed if f not in release.names)
    report.need(not gone, "every listed file is there", f"{LISTING} lists {gone}, which the release lacks")
    unlisted = sorted(n for n in release.names if n.startswith(BUNDLED) and n not in listed)
    report.need(not unlisted, f"every bundled file has its license ({len(listed)} files)",
                f"no license for {', '.join(unlisted)}: {LISTING} does not list it")

    if windows:
        for words, what in ((r"LGPL-3\.0", "the LGPL"),
                            (r"https://\S+kelmora", "Kelmora's source"),
                            (r"scripts/build-windows\.sh", "how to relink with another Qt")):
            report.need(re.search(words, notice), f"the notice names {what}", f"the notice does not name {what}")
        folders = {p["what"][len("part of Qt (src/3rdparty/"):-1] for p in pieces
                   if p["what"].startswith("part of Qt (src/3rdparty/")}
        for piece in BUILT_IN:
            report.need(piece in folders, f"{piece} is listed", f"{piece}, which Qt builds in, is not listed")
        report.need(any("mingw" in p["name"].lower() for p in pieces), "the MinGW-w64 runtime is listed",
                    "the compiler's runtime is not listed")
    return report
