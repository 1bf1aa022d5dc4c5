# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""What the portable folder asks of the system it runs on, read from its
files: the newest glibc (GLIBC_), C++ runtime (GLIBCXX_) and C++ ABI
(CXXABI_) versions any of its programs and libraries asks for must be the
floor its README.txt names, neither above it (the folder would not start
where the README says it does) nor below it (the README would turn away
systems it runs on); and every library they name must be bundled (a file of
that name in lib/) or one the folder takes from the system
(packaging/portable/libraries.cmake)."""
import os
import re
import tarfile

from . import elf
from .report import Report

# What README.txt says, and the symbol versions each names.
FLOORS = (("glibc", re.compile(r"\bglibc (\d+(?:\.\d+)+) or newer"), "GLIBC_"),
          ("GLIBCXX", re.compile(r"\bGLIBCXX_(\d+(?:\.\d+)+)"), "GLIBCXX_"),
          ("CXXABI", re.compile(r"\bCXXABI_(\d+(?:\.\d+)+)"), "CXXABI_"))


def version_key(text):
    return tuple(int(part) for part in text.split("."))


def files_of(path):
    """{name inside the folder: bytes} of the folder or its .tar.gz, the top
    folder left out of the names; only regular files."""
    files = {}
    if os.path.isdir(path):
        for folder, _, names in os.walk(path):
            for name in names:
                full = os.path.join(folder, name)
                if os.path.isfile(full) and not os.path.islink(full):
                    with open(full, "rb") as f:
                        files[os.path.relpath(full, path).replace(os.sep, "/")] = f.read()
        return files
    with tarfile.open(path) as archive:
        for member in archive.getmembers():
            if member.isfile():
                files[member.name.split("/", 1)[-1]] = archive.extractfile(member).read()
    return files


def system_libraries(libraries_cmake):
    """The patterns of KELMORA_SYSTEM_LIBRARIES in libraries.cmake, as Python
    regular expressions (CMake's string escapes undone)."""
    with open(libraries_cmake, encoding="utf-8") as f:
        text = f.read()
    found = re.search(r"set\(KELMORA_SYSTEM_LIBRARIES(.*?)\)\s*$", text, re.S | re.M)
    if not found:
        raise ValueError(f"{libraries_cmake} sets no KELMORA_SYSTEM_LIBRARIES")
    body = "\n".join(line.split("#", 1)[0] for line in found.group(1).splitlines())
    return [re.compile(re.sub(r"\\(.)", r"\1", pattern)) for pattern in re.findall(r'"((?:[^"\\]|\\.)*)"', body)]


def check(path, libraries_cmake):
    """Checks the folder (or its .tar.gz) at <path>; the Report."""
    report = Report()
    files = files_of(path)
    readme = files.get("README.txt", b"").decode("utf-8", "replace")
    system = system_libraries(libraries_cmake)
    bundled = {os.path.basename(name) for name in files if name.startswith("lib/")}
    needs = {name: elf.Needs(data) for name, data in sorted(files.items()) if elf.is_elf(data)}
    report.need(needs, f"{len(needs)} programs and libraries", "no programs or libraries in the folder")

    for what, stated, prefix in FLOORS:
        said = stated.search(readme)
        if not report.need(said, f"README.txt names the {what} floor", f"README.txt names no {what} floor"):
            continue
        floor = said.group(1)
        newest, by = None, None
        for name, need in needs.items():
            for version in need.asked():
                if version.startswith(prefix) and re.fullmatch(r"\d+(\.\d+)+", version[len(prefix):]):
                    number = version[len(prefix):]
                    if newest is None or version_key(number) > version_key(newest):
                        newest, by = number, name
        if newest is None:
            report.need(False, "", f"nothing asks for a {prefix} version: is this the folder?")
        elif version_key(newest) > version_key(floor):
            report.need(False, "", f"{by} needs {prefix}{newest}, above the floor {floor} README.txt names")
        else:
            report.need(newest == floor, f"the {what} floor is {floor} ({by} needs {prefix}{newest})",
                        f"README.txt names {what} {floor}, but nothing needs more than {prefix}{newest} "
                        f"({by}): it turns away systems the folder runs on")

    foreign = sorted(f"{name} needs {library}" for name, need in needs.items() for library in need.needed
                     if library not in bundled and not any(p.search(library) for p in system))
    report.need(not foreign, "every library named is bundled or one of the system's",
                f"neither bundled nor among the system's libraries: {'; '.join(foreign)}")
    return report
