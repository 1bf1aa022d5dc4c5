#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""licences.py on a small made-up Qt prefix and link map: what goes in, and
that it fails when a piece has no licence text or an input cannot be placed.
The runtime archive is the machine's own libstdc++ of mingw-w64, so that its
Debian package is found as in the real build."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LIBSTDCXX = subprocess.run(["x86_64-w64-mingw32-g++-posix", "-print-file-name=libstdc++.a"],
                           capture_output=True, text=True).stdout.strip()

TARGETS = """# Import target "Qt6::{0}" for configuration "Release"
set_property(TARGET Qt6::{0} APPEND PROPERTY IMPORTED_CONFIGURATIONS RELEASE)
set_target_properties(Qt6::{0} PROPERTIES
  IMPORTED_LINK_INTERFACE_LANGUAGES_RELEASE "CXX"
  IMPORTED_LOCATION_RELEASE "${{_IMPORT_PREFIX}}/{1}"
  )
"""
ZLIB = '{"Id": "zlib", "Name": "Data Compression Library (zlib)", "Version": "1.2.13",' \
       ' "License": "zlib License", "LicenseId": "Zlib", "LicenseFile": "LICENSE",' \
       ' "Copyright": "(C) 1995-2022 Jean-loup Gailly and Mark Adler"}'
JPEG = '{"Id": "libjpeg", "Name": "LibJPEG-turbo", "License": "IJG", "LicenseFiles": ["LICENSE"]}'
UNICODE = '''[{"Id": "unicode-character-database", "Name": "UCD", "Files": "qunicodetables_p.h qunicodetables.cpp",
  "License": "Unicode", "LicenseFile": "UNICODE_LICENSE.txt", "Copyright": "Unicode, Inc."},
 {"Id": "unicode-cldr", "Name": "CLDR", "Files": "qlocale_data_p.h", "License": "Unicode",
  "LicenseFile": "UNICODE_LICENSE.txt", "Copyright": "Unicode, Inc."},
 {"Id": "md5", "Name": "MD5", "Path": "md5", "License": "Public Domain", "Copyright": "Colin Plumb"}]'''


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


class Licences(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.qt = os.path.join(root, "qt")
        self.build = os.path.join(root, "build")
        self.out = os.path.join(root, "out")
        cmake = os.path.join(self.qt, "lib", "cmake")
        write(os.path.join(cmake, "Qt6Core", "Qt6CoreTargets-release.cmake"),
              TARGETS.format("Core", "lib/libQt6Core.a") +
              TARGETS.format("BundledZLIB", "lib/libQt6BundledZLIB.a"))
        write(os.path.join(cmake, "Qt6Gui", "Qt6QJpegPluginTargets-release.cmake"),
              TARGETS.format("QJpegPlugin", "plugins/imageformats/libqjpeg.a") +
              TARGETS.format("BundledLibjpeg", "lib/libQt6BundledLibjpeg.a"))
        self.source = os.path.join(self.qt, "share", "kelmora", "qt-source")
        for name in ("LGPL-3.0-only.txt", "GPL-3.0-only.txt"):
            write(os.path.join(self.source, "LICENSES", name), name + "\n")
        write(os.path.join(self.source, "src/3rdparty/zlib/qt_attribution.json"), ZLIB)
        write(os.path.join(self.source, "src/3rdparty/zlib/LICENSE"), "zlib licence\n")
        write(os.path.join(self.source, "src/3rdparty/libjpeg/qt_attribution.json"), JPEG)
        write(os.path.join(self.source, "src/3rdparty/libjpeg/LICENSE"), "jpeg licence\n")
        write(os.path.join(self.source, "src/corelib/text/qt_attribution.json"), UNICODE)
        write(os.path.join(self.source, "src/corelib/text/UNICODE_LICENSE.txt"), "unicode licence\n")
        write(os.path.join(self.qt, "share", "kelmora", "qt-compiled-files.txt"),
              "BundledLibjpeg\tsrc/3rdparty/libjpeg/src/jaricom.c\n"
              "BundledZLIB\tsrc/3rdparty/zlib/src/adler32.c\n"
              "Core\tsrc/corelib/text/md5/md5.c\n"
              "Core\tsrc/corelib/text/qunicodetables_p.h\n")
        write(os.path.join(root, "NOTICE.txt.in"), "Kelmora @VERSION@ with Qt @QT_VERSION@\n")
        self.map_lines = [
            "Archive member included to satisfy reference by file (symbol)",
            "",
            f"{self.qt}/lib/libQt6Core.a(qstring.cpp.obj)",
            "                              editor/libkelmora_editor.a(money.cpp.obj) (_ZN7QString)",
            f"{self.qt}/lib/libQt6BundledZLIB.a(adler32.c.obj)",
            f"                              {self.qt}/lib/libQt6Core.a(qstring.cpp.obj) (adler32)",
            f"{LIBSTDCXX}(string-inst.o)",
            "",
            f"LOAD {self.qt}/lib/libQt6BundledLibjpeg.a",
            "LOAD editor/CMakeFiles/kelmora.dir/main.cpp.obj",
        ]

    def tearDown(self):
        self.tmp.cleanup()

    def run_generator(self, extra_map=()):
        map_file = os.path.join(self.tmp.name, "kelmora.map")
        write(map_file, "\n".join(self.map_lines + list(extra_map)) + "\n")
        return subprocess.run(
            [sys.executable, os.path.join(HERE, "licences.py"), "--map", map_file, "--qt", self.qt,
             "--build", self.build, "--notice", os.path.join(self.tmp.name, "NOTICE.txt.in"),
             "--set", "VERSION=9.9", "--set", "QT_VERSION=6.4.2", "--out", self.out],
            capture_output=True, text=True)

    def read(self, rel):
        with open(os.path.join(self.out, rel), encoding="utf-8", newline="") as f:
            return f.read()

    def test_pieces_of_the_linked_targets(self):
        result = self.run_generator()
        self.assertEqual(result.returncode, 0, result.stderr)
        listing = self.read("licenses/THIRD-PARTY.txt")
        for present in ("Data Compression Library (zlib) 1.2.13", "UCD", "== MD5",
                        "licenses\\qt\\src\\3rdparty\\zlib\\LICENSE.txt",
                        "licenses\\qt\\LGPL-3.0-only.txt", "licenses\\qt\\GPL-3.0-only.txt",
                        "licenses\\mingw-w64\\", "licenses\\common\\GPL-3.txt", "BundledZLIB, Core"):
            self.assertIn(present, listing)
        # libjpeg was only loaded, no member of it went in; CLDR's files were not compiled.
        for absent in ("LibJPEG", "CLDR", "QJpegPlugin"):
            self.assertNotIn(absent, listing)
        self.assertEqual(self.read("licenses/qt/src/3rdparty/zlib/LICENSE.txt"), "zlib licence\r\n")
        self.assertTrue(os.path.isfile(os.path.join(self.out, "licenses/common/GPL-3.txt")))
        self.assertEqual(self.read("NOTICE.txt"), "Kelmora 9.9 with Qt 6.4.2\r\n")

    def test_fails(self):
        cases = {
            "a piece without its licence text": (
                lambda: os.remove(os.path.join(self.source, "src/3rdparty/zlib/LICENSE")), lambda: [],
                "zlib (src/3rdparty/zlib) is in kelmora.exe, but its licence text"),
            "a piece with no licence file that is not public domain": (
                lambda: write(os.path.join(self.source, "src/3rdparty/zlib/qt_attribution.json"),
                              '{"Id": "zlib", "License": "zlib License"}'), lambda: [],
                "zlib (src/3rdparty/zlib) is in kelmora.exe, but has no licence text"),
            "an archive from elsewhere": (
                lambda: None, lambda: ["/opt/other/libfoo.a(foo.o)"], "/opt/other/libfoo.a: linked into"),
            "a system file no package owns": (
                lambda: None, lambda: ["/usr/local/lib/libbar.a(bar.o)"], "no Debian package owns it"),
            "an archive of Qt no target names": (
                lambda: None, lambda: [f"{self.qt}/lib/libQt6Unknown.a(x.obj)"], "no Qt target names"),
        }
        for name, (change, extra_map, message) in cases.items():
            with self.subTest(name):
                # Each case on a fresh fixture.
                self.tearDown()
                self.setUp()
                change()
                result = self.run_generator(extra_map())
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
