# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""What Debian says about a file on this machine: the package that installed
it, that package's version and source, and its copyright file; and which of
the system's common license texts a copyright file refers to."""
import os
import re
import subprocess

from .report import Failure

COMMON_LICENSES = "/usr/share/common-licenses"
COMMON = re.compile(r"/usr/share/common-licenses/([A-Za-z0-9][A-Za-z0-9.+_-]*[A-Za-z0-9+])")


class Package:
    """A Debian package: its name, version, source, source version and copyright file."""

    def __init__(self, name, version, source, source_version, copyright_file):
        self.name, self.version = name, version
        self.source, self.source_version = source, source_version
        self.copyright_file = copyright_file

    def __repr__(self):
        return f"Package({self.name} {self.version}, source {self.source} {self.source_version})"


def owner(path):
    """The name of the package that installed <path>, or None. The package may
    name the file under /lib or /usr/lib (merged /usr), and a diversion line
    may come first."""
    real = os.path.realpath(path)
    others = [real]
    if real.startswith("/usr/lib/"):
        others.append(real[len("/usr"):])
    elif real.startswith("/lib/"):
        others.append("/usr" + real)
    for candidate in others:
        found = subprocess.run(["dpkg-query", "--search", candidate], capture_output=True, text=True)
        if found.returncode != 0:
            continue
        for line in found.stdout.splitlines():
            if line.startswith("diversion by ") or not line.endswith(": " + candidate):
                continue
            packages = line[:-len(": " + candidate)]
            return packages.split(",")[0].strip()
    return None


_packages = {}


def package(name):
    """The facts of an installed package; fails when it has no copyright file."""
    if name not in _packages:
        fields = subprocess.run(
            ["dpkg-query", "--show", "--showformat=${Version}\t${source:Package}\t${source:Version}", name],
            capture_output=True, text=True)
        if fields.returncode != 0:
            raise Failure(f"dpkg-query knows no installed package {name}")
        version, source, source_version = fields.stdout.split("\t")
        plain = name.split(":")[0]
        copyright_file = f"/usr/share/doc/{plain}/copyright"
        if not os.path.isfile(copyright_file):
            raise Failure(f"the package {name} has no copyright file {copyright_file}")
        _packages[name] = Package(plain, version, source, source_version, copyright_file)
    return _packages[name]


def package_of(path):
    """The Package that installed <path>, or None."""
    name = owner(path)
    return package(name) if name else None


def common_licenses(text):
    """The names of the common license texts a copyright file's text refers to."""
    return set(COMMON.findall(text))
