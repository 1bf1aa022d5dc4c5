# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The one layout of a release's license papers, in the Windows zip and the
portable folder alike:

  NOTICE.txt                  what players read first: which Qt, under which
                              license, where the sources are, how to use another Qt
  LICENSE.txt, OFL.txt        Kelmora's license and its font's (installed by the build)
  licenses/THIRD-PARTY.txt    every piece: name, what it is, license, copyright,
                              home page, source, the release's files it is, and
                              which files hold its license texts
  licenses/qt/...             Qt's own license texts and those of what Qt builds in
  licenses/debian/<source>.txt  the copyright file of each Debian package a piece
                              comes from (<source>.<package>.txt where two
                              packages of one source differ)
  licenses/common/<name>.txt  the texts those copyright files refer to under
                              /usr/share/common-licenses

Papers writes them; read_listing reads THIRD-PARTY.txt back."""
import os
import re
import shutil

from . import debian
from .report import Failure

LISTING = "licenses/THIRD-PARTY.txt"
PIECE = re.compile(r"^== (.+)$")
FIELD = re.compile(r"^   (License|Copyright|Home page|Source|File|License text): (.*)$")


class Piece:
    def __init__(self, name, what, license, copyright_text, homepage="", sources=(), files=(), texts=()):
        self.name, self.what, self.license = name, what, license
        self.copyright, self.homepage = copyright_text, homepage
        self.sources, self.files, self.texts = list(sources), list(files), list(texts)


class Papers:
    """Writes the papers into a release folder. Windows papers have Windows
    line ends and name files with backslashes."""

    def __init__(self, out, windows):
        self.out, self.windows = out, windows
        self.common = set()
        self.debian = {}
        shutil.rmtree(os.path.join(out, "licenses"), ignore_errors=True)

    def shown(self, rel):
        return rel.replace("/", "\\") if self.windows else rel

    def text(self, rel, text):
        """Writes <text> at <rel>; the path as the papers name it."""
        target = os.path.join(self.out, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        text = text.replace("\r\n", "\n")
        if self.windows:
            text = text.replace("\n", "\r\n")
        with open(target, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        return self.shown(rel)

    def copy(self, path, rel):
        with open(path, encoding="utf-8", errors="replace") as f:
            return self.text(rel, f.read())

    def debian_copyright(self, package):
        """The package's copyright file in the papers (once per source, unless
        two of its packages differ); the common licenses it names are kept."""
        with open(package.copyright_file, encoding="utf-8", errors="replace") as f:
            text = f.read()
        self.common |= debian.common_licenses(text)
        for rel in (f"licenses/debian/{package.source}.txt",
                    f"licenses/debian/{package.source}.{package.name}.txt"):
            if self.debian.get(rel, text) == text:
                self.debian[rel] = text
                return self.text(rel, text)
        raise Failure(f"two copyright files of {package.name}")

    def common_license(self, name):
        """A common license text in the papers."""
        path = os.path.join(debian.COMMON_LICENSES, name)
        if not os.path.isfile(path):
            raise Failure(f"a copyright file refers to {path}, which this machine lacks")
        return self.copy(path, f"licenses/common/{name}.txt")

    def common_licenses(self):
        """Every common license text the copyright files written so far refer to."""
        return [self.common_license(name) for name in sorted(self.common)]

    def listing(self, subject, pieces, common_texts):
        lines = [f"What {subject} is made of, and under which licenses",
                 "(made by the release's build; the files named here are in the release)", ""]
        for piece in pieces:
            lines += [f"== {piece.name}", f"   {piece.what}", f"   License: {piece.license}"]
            lines += ["   " + line.strip() for line in f"Copyright: {piece.copyright}".splitlines()
                      if line.strip()]
            if piece.homepage:
                lines.append(f"   Home page: {piece.homepage}")
            lines += [f"   Source: {s}" for s in piece.sources]
            lines += [f"   File: {self.shown(f)}" for f in piece.files]
            lines += [f"   License text: {t}" for t in piece.texts]
            lines.append("")
        if common_texts:
            lines.append("License texts the Debian copyright files refer to (/usr/share/common-licenses):")
            lines += [f"   {t}" for t in common_texts]
            lines.append("")
        self.text(LISTING, "\n".join(lines))


def fill(template, values):
    """The template with every @NAME@ replaced; fails on a name without a value."""
    with open(template, encoding="utf-8") as f:
        text = f.read()
    for name, value in values.items():
        text = text.replace(f"@{name}@", value)
    left = re.findall(r"@[A-Z_]+@", text)
    if left:
        raise Failure(f"{template}: no value for {', '.join(sorted(set(left)))}")
    return text


def read_listing(text):
    """The pieces of a THIRD-PARTY.txt, each a dict: name, what, and a list for
    every field (paths with forward slashes)."""
    pieces, piece = [], None
    for line in text.replace("\r\n", "\n").split("\n"):
        started = PIECE.match(line)
        if started:
            piece = {"name": started.group(1), "what": "", "License": [], "Copyright": [],
                     "Home page": [], "Source": [], "File": [], "License text": []}
            pieces.append(piece)
            continue
        if piece is None:
            continue
        if not line.strip():
            piece = None
            continue
        field = FIELD.match(line)
        if field:
            value = field.group(2)
            if field.group(1) in ("File", "License text"):
                value = value.replace("\\", "/")
            piece[field.group(1)].append(value)
        elif not piece["what"]:
            piece["what"] = line.strip()
    return pieces
