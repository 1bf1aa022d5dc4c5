#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The Windows zip carries the licence papers of what kelmora.exe is made of.

    check-licences.py <release zip>

NOTICE.txt names the Qt version, the LGPL, where Qt's and Kelmora's sources are
and how to relink; README.txt points to it; licenses/THIRD-PARTY.txt lists the
pieces, each with licence files that are in the zip and not empty; Qt's LGPL
and GPL texts are there; and the pieces Qt is configured to build in from its
own copies (zlib, PCRE2, libpng, libjpeg, FreeType, HarfBuzz,
double-conversion) and the compiler's runtime are among them.
"""
import re
import sys
import zipfile

# Qt's own copies, by their folders below src/3rdparty.
BUILT_IN = ["zlib", "pcre2", "libpng", "libjpeg", "freetype", "harfbuzz-ng", "double-conversion"]


def main(path):
    failures = []

    def need(ok, good, bad):
        print(f"ok: {good}" if ok else f"FAIL: {bad}", file=sys.stdout if ok else sys.stderr)
        if not ok:
            failures.append(bad)

    with zipfile.ZipFile(path) as release:
        names = set(release.namelist())

        def text(name):
            return release.read(name).decode("utf-8") if name in names else ""

        notice, readme = text("NOTICE.txt"), text("README.txt")
        listing = text("licenses/THIRD-PARTY.txt")
        need(notice and listing, "NOTICE.txt and licenses/THIRD-PARTY.txt", "no NOTICE.txt or THIRD-PARTY.txt")
        need(readme.count("NOTICE.txt") >= 2, "README.txt names NOTICE.txt (in both languages)",
             "README.txt does not name NOTICE.txt in both languages")
        for words, what in ((r"Qt 6\.\d+\.\d+", "the Qt version"),
                            (r"LGPL-3\.0", "the LGPL"),
                            (r"qt6-base \S+", "Qt's source"),
                            (r"https://\S+kelmora", "Kelmora's source"),
                            (r"scripts/build-windows\.sh", "how to relink with another Qt")):
            need(re.search(words, notice), f"the notice names {what}", f"the notice does not name {what}")
        for name in ("licenses/qt/LGPL-3.0-only.txt", "licenses/qt/GPL-3.0-only.txt"):
            need(len(text(name)) > 1000, name, f"{name} is missing or short")
        named = re.findall(r"^   Licence text: (.+?)\r?$", listing, re.M)
        missing = [n for n in named
                   if n.replace("\\", "/") not in names or not release.read(n.replace("\\", "/")).strip()]
        need(named and not missing, f"every piece's licence text is in the zip ({len(named)} files)",
             f"licence texts missing or empty: {missing}")
        pieces = re.findall(r"^== (.+?)\r?$", listing, re.M)
        folders = re.findall(r"^   part of Qt \(src/3rdparty/([^)/]+)\)\r?$", listing, re.M)
        for piece in BUILT_IN:
            need(piece in folders, f"{piece} is listed", f"{piece}, which Qt builds in, is not listed")
        need(any("mingw" in p.lower() for p in pieces), "the MinGW-w64 runtime is listed",
             "the compiler's runtime is not listed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
