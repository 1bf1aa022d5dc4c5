# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The ELF reader, on made-up libraries and on the running Python, and the
portable folder's floor check on a small made-up folder: it passes as made,
and each way a folder can go wrong fails it once, naming what."""
import contextlib
import io
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import unittest

from tools import elf, floor
from tools.tests import fixtures

LIBRARIES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                         "portable", "libraries.cmake")
README = "Any 64-bit Linux with glibc 2.35 or newer; the C++ runtime GLIBCXX_3.4.30, CXXABI_1.3.13.\n"


class Reader(unittest.TestCase):
    def test_made_up_library(self):
        needs = elf.Needs(fixtures.elf(["libQt6Core.so.6", "libc.so.6"],
                                       {"libstdc++.so.6": ["CXXABI_1.3", "GLIBCXX_3.4.30"],
                                        "libc.so.6": ["GLIBC_2.2.5"]}))
        self.assertEqual(needs.needed, ["libQt6Core.so.6", "libc.so.6"])
        self.assertEqual(needs.versions, {"libstdc++.so.6": ["CXXABI_1.3", "GLIBCXX_3.4.30"],
                                          "libc.so.6": ["GLIBC_2.2.5"]})

    def test_as_readelf_reads_a_real_program(self):
        program = os.path.realpath(sys.executable)
        shown = subprocess.run(["readelf", "--dynamic", "--version-info", "--wide", program],
                               capture_output=True, text=True, check=True).stdout
        with open(program, "rb") as f:
            needs = elf.Needs(f.read())
        self.assertEqual(needs.needed, re.findall(r"\(NEEDED\).*\[(.*)\]", shown))
        self.assertEqual(sorted(needs.asked()), sorted(re.findall(r"Name: (\S+)\s+Flags", shown)))
        self.assertTrue(any(v.startswith("GLIBC_") for v in needs.asked()))

    def test_not_elf(self):
        for name, data in (("text", b"#!/bin/sh\necho hello\n"),
                           ("32-bit", b"\x7fELF\x01\x01\x01" + bytes(60)),
                           ("cut short", fixtures.elf(["libc.so.6"])[:80])):
            with self.subTest(name), self.assertRaises(elf.NotELF):
                elf.Needs(data)


def good_folder():
    """{name: bytes}: a folder whose files need exactly README's floor."""
    return {
        "README.txt": README.encode(),
        "kelmora": fixtures.elf(["libQt6Core.so.6", "libstdc++.so.6", "libc.so.6"],
                                {"libc.so.6": ["GLIBC_2.2.5", "GLIBC_2.4", "GLIBC_2.34"],
                                 "libstdc++.so.6": ["CXXABI_1.3.9", "GLIBCXX_3.4.9"]}),
        "lib/libQt6Core.so.6": fixtures.elf(["libstdc++.so.6", "libc.so.6", "libOpenGL.so.0"],
                                            {"libstdc++.so.6": ["CXXABI_1.3.13", "GLIBCXX_3.4.30"],
                                             "libc.so.6": ["GLIBC_2.35"]}),
        "lib/libQt6Gui.so.6": fixtures.elf(["libQt6Core.so.6", "libOpenGL.so.0"],
                                           {"libc.so.6": ["GLIBC_2.14"]}),
        "lib/fallback/libOpenGL.so.0": fixtures.elf(["libGLdispatch.so.0", "libc.so.6"],
                                                    {"libc.so.6": ["GLIBC_2.2.5"]}),
        "qt.conf": b"[Paths]\n",
    }


def with_version(name, library, version):
    folder = good_folder()
    needs = elf.Needs(folder[name])
    needs.versions.setdefault(library, []).append(version)
    folder[name] = fixtures.elf(needs.needed, needs.versions)
    return folder


def with_needed(name, library):
    folder = good_folder()
    needs = elf.Needs(folder[name])
    folder[name] = fixtures.elf(needs.needed + [library], needs.versions)
    return folder


class Floor(unittest.TestCase):
    def run_check(self, files, packed=False):
        with tempfile.TemporaryDirectory() as work:
            top = os.path.join(work, "kelmora-9.9-linux-x86_64")
            for name, data in files.items():
                fixtures.write(os.path.join(top, name), data, "wb")
            path = top
            if packed:
                path = os.path.join(work, "kelmora.tar.gz")
                with tarfile.open(path, "w:gz") as archive:
                    archive.add(top, arcname=os.path.basename(top))
            err = io.StringIO()
            with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(err):
                report = floor.check(path, LIBRARIES)
            return report, err.getvalue()

    def test_the_floor_the_readme_names(self):
        for packed in (False, True):
            with self.subTest(packed=packed):
                report, err = self.run_check(good_folder(), packed)
                self.assertEqual(report.failures, [], err)

    def test_each_fault_fails_once(self):
        readme = good_folder()
        readme["README.txt"] = README.replace("2.35", "2.36").encode()
        no_floor = good_folder()
        no_floor["README.txt"] = README.replace("glibc 2.35 or newer", "a current glibc").encode()
        for name, files, words in (
                ("glibc above", with_version("lib/libQt6Gui.so.6", "libc.so.6", "GLIBC_2.36"),
                 "lib/libQt6Gui.so.6 needs GLIBC_2.36, above the floor 2.35"),
                ("C++ runtime above", with_version("kelmora", "libstdc++.so.6", "GLIBCXX_3.4.31"),
                 "kelmora needs GLIBCXX_3.4.31, above the floor 3.4.30"),
                ("C++ ABI above", with_version("lib/fallback/libOpenGL.so.0", "libstdc++.so.6", "CXXABI_1.3.14"),
                 "lib/fallback/libOpenGL.so.0 needs CXXABI_1.3.14"),
                ("README above what is needed", readme, "README.txt names glibc 2.36, but nothing needs more "
                                                        "than GLIBC_2.35 (lib/libQt6Core.so.6)"),
                ("README names no floor", no_floor, "README.txt names no glibc floor"),
                ("a library neither bundled nor the system's", with_needed("kelmora", "libicuuc.so.72"),
                 "neither bundled nor among the system's libraries: kelmora needs libicuuc.so.72"),
                ("a system library's name as a prefix", with_needed("lib/libQt6Gui.so.6", "libGLU.so.1"),
                 "lib/libQt6Gui.so.6 needs libGLU.so.1")):
            with self.subTest(name):
                report, err = self.run_check(files)
                self.assertEqual(len(report.failures), 1, err)
                self.assertIn(words, report.failures[0])

    def test_the_system_libraries_listed(self):
        patterns = floor.system_libraries(LIBRARIES)
        for library, system in (("libc.so.6", True), ("libstdc++.so.6", True), ("libOpenGL.so.0", True),
                                ("libxcb-xkb.so.1", True), ("libxcb-icccm.so.4", False),
                                ("libpng16.so.16", False), ("libQt6Core.so.6", False)):
            with self.subTest(library):
                self.assertEqual(any(p.search(library) for p in patterns), system)
