# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The license papers of both releases, made from small made-up inputs, and
their check: what goes in, and that generator and check fail, naming it, on a
piece without license text, an input that cannot be placed, or a paper gone.
Debian's answers are the machine's own: the runtime archive is the compiler's
libgcc.a, the bundled libraries are the machine's Qt Core and zlib."""
import contextlib
import io
import os
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from tools import check_licenses, licenses, qt_records
from tools.papers import read_listing
from tools.report import Failure
from tools.tests.fixtures import write

PACKAGING = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LIBGCC = subprocess.run(["cc", "-print-file-name=libgcc.a"], capture_output=True, text=True).stdout.strip()
ARCH = subprocess.run(["cc", "-print-multiarch"], capture_output=True, text=True).stdout.strip()
QT_CORE = f"/usr/lib/{ARCH}/libQt6Core.so.6"
ZLIB = os.path.realpath(f"/lib/{ARCH}/libz.so.1")
QT_BUILD_LINE = b"\0Qt 6.4.2 (x86_64-little_endian-lp64 shared (dynamic) release build; by GCC 12.2.0)\0"

TARGETS = """# Import target "Qt6::{0}" for configuration "Release"
set_property(TARGET Qt6::{0} APPEND PROPERTY IMPORTED_CONFIGURATIONS RELEASE)
set_target_properties(Qt6::{0} PROPERTIES
  IMPORTED_LINK_INTERFACE_LANGUAGES_RELEASE "CXX"
  IMPORTED_LOCATION_RELEASE "${{_IMPORT_PREFIX}}/{1}"
  )
"""
ZLIB_RECORD = '{"Id": "zlib", "Name": "Data Compression Library (zlib)", "Version": "1.2.13",' \
              ' "License": "zlib License", "LicenseId": "Zlib", "LicenseFile": "LICENSE",' \
              ' "Copyright": "(C) 1995-2022 Jean-loup Gailly and Mark Adler"}'
JPEG_RECORD = '{"Id": "libjpeg", "Name": "LibJPEG-turbo", "License": "IJG", "LicenseFiles": ["LICENSE"]}'
UNICODE_RECORD = '''[{"Id": "unicode-character-database", "Name": "UCD",
  "Files": "qunicodetables_p.h qunicodetables.cpp",
  "License": "Unicode", "LicenseFile": "UNICODE_LICENSE.txt", "Copyright": "Unicode, Inc."},
 {"Id": "unicode-cldr", "Name": "CLDR", "Files": "qlocale_data_p.h", "License": "Unicode",
  "LicenseFile": "UNICODE_LICENSE.txt", "Copyright": "Unicode, Inc."},
 {"Id": "md5", "Name": "MD5", "Path": "md5", "License": "Public Domain", "Copyright": "Colin Plumb"}]'''
VALUES = {"VERSION": "9.9", "QT_VERSION": "6.4.2", "HOMEPAGE": "https://example.org/kelmora"}


def quietly(function, *args):
    with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(io.StringIO()):
        return function(*args)


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


class Windows(unittest.TestCase):
    """kelmora.exe's papers from a link map and a Qt prefix's records."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.qt = os.path.join(root, "qt")
        self.build = os.path.join(root, "build")
        self.out = os.path.join(root, "out")
        cmake = os.path.join(self.qt, "lib", "cmake")
        write(os.path.join(cmake, "Qt6Core", "Qt6CoreTargets-release.cmake"),
              TARGETS.format("Core", "lib/libQt6Core.a") + TARGETS.format("BundledZLIB", "lib/libQt6BundledZLIB.a"))
        write(os.path.join(cmake, "Qt6Gui", "Qt6QJpegPluginTargets-release.cmake"),
              TARGETS.format("QJpegPlugin", "plugins/imageformats/libqjpeg.a") +
              TARGETS.format("BundledLibjpeg", "lib/libQt6BundledLibjpeg.a"))
        self.records = qt_records.records_folder(self.qt)
        self.source = os.path.join(self.records, "qt-source")
        for name in ("LGPL-3.0-only.txt", "GPL-3.0-only.txt"):
            write(os.path.join(self.source, "LICENSES", name), name + "\n")
        write(os.path.join(self.source, "src/3rdparty/zlib/qt_attribution.json"), ZLIB_RECORD)
        write(os.path.join(self.source, "src/3rdparty/zlib/LICENSE"), "zlib license\n")
        write(os.path.join(self.source, "src/3rdparty/libjpeg/qt_attribution.json"), JPEG_RECORD)
        write(os.path.join(self.source, "src/3rdparty/libjpeg/LICENSE"), "jpeg license\n")
        write(os.path.join(self.source, "src/corelib/text/qt_attribution.json"), UNICODE_RECORD)
        write(os.path.join(self.source, "src/corelib/text/UNICODE_LICENSE.txt"), "unicode license\n")
        write(os.path.join(self.records, "qt-compiled-files.txt"),
              "BundledLibjpeg\tsrc/3rdparty/libjpeg/src/jaricom.c\n"
              "BundledZLIB\tsrc/3rdparty/zlib/src/adler32.c\n"
              "Core\tsrc/corelib/text/md5/md5.c\n"
              "Core\tsrc/corelib/text/qunicodetables_p.h\n")
        write(os.path.join(self.records, "qt-source.txt"), "qt6-base\t6.4.2+dfsg-10\n")
        write(os.path.join(self.records, ".complete"), "")
        self.notice = os.path.join(root, "NOTICE.txt.in")
        write(self.notice, "Kelmora @VERSION@ with Qt @QT_VERSION@ from @QT_SOURCE@ @QT_SOURCE_VERSION@\n")
        self.map_lines = [
            "Archive member included to satisfy reference by file (symbol)",
            "",
            f"{self.qt}/lib/libQt6Core.a(qstring.cpp.obj)",
            "                              editor/libkelmora_editor.a(money.cpp.obj) (_ZN7QString)",
            f"{self.qt}/lib/libQt6BundledZLIB.a(adler32.c.obj)",
            f"                              {self.qt}/lib/libQt6Core.a(qstring.cpp.obj) (adler32)",
            f"{LIBGCC}(_chkstk_ms.o)",
            "",
            f"LOAD {self.qt}/lib/libQt6BundledLibjpeg.a",
            "LOAD editor/CMakeFiles/kelmora.dir/main.cpp.obj",
        ]

    def tearDown(self):
        self.tmp.cleanup()

    def make(self, extra_map=()):
        map_file = os.path.join(self.tmp.name, "kelmora.map")
        write(map_file, "\n".join(self.map_lines + list(extra_map)) + "\n")
        quietly(licenses.windows, map_file, self.qt, self.build, self.notice, VALUES, self.out)

    def test_pieces_of_the_linked_targets(self):
        self.make()
        listing = read(os.path.join(self.out, "licenses/THIRD-PARTY.txt"))
        for present in ("== Qt 6.4.2\r\n", "Data Compression Library (zlib) 1.2.13", "== UCD", "== MD5",
                        "Source: qt6-base 6.4.2+dfsg-10", "licenses\\qt\\src\\3rdparty\\zlib\\LICENSE.txt",
                        "licenses\\qt\\LGPL-3.0-only.txt", "licenses\\qt\\GPL-3.0-only.txt",
                        "licenses\\debian\\", "licenses\\common\\GPL-3.txt", "BundledZLIB, Core"):
            self.assertIn(present, listing)
        # libjpeg was only loaded, no member of it went in; CLDR's files were not compiled.
        for absent in ("LibJPEG", "CLDR", "QJpegPlugin"):
            self.assertNotIn(absent, listing)
        self.assertEqual(read(os.path.join(self.out, "licenses/qt/src/3rdparty/zlib/LICENSE.txt")),
                         "zlib license\r\n")
        self.assertTrue(os.path.isfile(os.path.join(self.out, "licenses/common/GPL-3.txt")))
        # The Qt source comes from the prefix's records, not from the machine.
        self.assertEqual(read(os.path.join(self.out, "NOTICE.txt")),
                         "Kelmora 9.9 with Qt 6.4.2 from qt6-base 6.4.2+dfsg-10\r\n")
        pieces = read_listing(listing)
        self.assertEqual([p["name"] for p in pieces][0], "Qt 6.4.2")

    def test_fails(self):
        cases = {
            "a piece without its license text": (
                lambda: os.remove(os.path.join(self.source, "src/3rdparty/zlib/LICENSE")), [],
                "zlib (src/3rdparty/zlib) is in kelmora.exe, but its license text"),
            "a piece with no license file that is not public domain": (
                lambda: write(os.path.join(self.source, "src/3rdparty/zlib/qt_attribution.json"),
                              '{"Id": "zlib", "License": "zlib License"}'), [],
                "zlib (src/3rdparty/zlib) is in kelmora.exe, but has no license text"),
            "an archive from elsewhere": (lambda: None, ["/opt/other/libfoo.a(foo.o)"],
                                          "/opt/other/libfoo.a: linked into"),
            "a system file no package owns": (lambda: None, ["/usr/local/lib/libbar.a(bar.o)"],
                                              "no Debian package owns it"),
            "an archive of Qt no target names": (lambda: None, ["{qt}/lib/libQt6Unknown.a(x.obj)"],
                                                 "no Qt target names"),
            "records not made": (lambda: os.remove(os.path.join(self.records, ".complete")), [],
                                 "keeps no facts of its Qt build"),
            "a notice value missing": (lambda: write(self.notice, "@VERSION@ @QT_MINOR@\n"), [],
                                       "no value for @QT_MINOR@"),
        }
        for name, (change, extra_map, message) in cases.items():
            with self.subTest(name):
                self.tearDown()
                self.setUp()
                change()
                with self.assertRaises(Failure) as caught:
                    self.make([line.format(qt=self.qt) for line in extra_map])
                self.assertIn(message, str(caught.exception))

    def test_check_of_the_zip(self):
        self.make()
        release = os.path.join(self.tmp.name, "release.zip")
        with zipfile.ZipFile(release, "w") as z:
            for folder, _, files in os.walk(self.out):
                for name in files:
                    path = os.path.join(folder, name)
                    z.write(path, os.path.relpath(path, self.out))
            z.writestr("README.txt", "NOTICE.txt\r\nNOTICE.txt\r\n")
            z.writestr("LICENSE.txt", "MIT\r\n")
            z.writestr("OFL.txt", "OFL\r\n")
        report = quietly(check_licenses.check, release, "6.4.2")
        # The made-up Qt builds in zlib alone, and its notice names neither sources nor the relink.
        expected = [f"{p}, which Qt builds in, is not listed" for p in check_licenses.BUILT_IN if p != "zlib"]
        expected += ["the compiler's runtime is not listed", "the notice does not name the LGPL", "the notice does not name Kelmora's source",
                     "the notice does not name how to relink with another Qt"]
        self.assertEqual(sorted(report.failures), sorted(expected))
        report = quietly(check_licenses.check, release, "6.5.0")
        self.assertIn("does not name Qt 6.5.0, the version linked", " ".join(report.failures))


@unittest.skipUnless(os.path.isfile(QT_CORE) and os.path.isfile(ZLIB), "the machine's Qt Core or zlib is missing")
class Portable(unittest.TestCase):
    """The portable folder's papers from its bundled files, and their check."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.folder = os.path.join(root, "kelmora")
        self.qt = os.path.join(root, "qt")
        own_plugin = os.path.join(self.qt, "plugins", "platforms", "libqown.so")
        write(own_plugin, "own plugin\n")
        self.origins = {"lib/libQt6Core.so.6": QT_CORE, "lib/libz.so.1": ZLIB,
                        "plugins/platforms/libqown.so": own_plugin}
        for name in self.origins:
            write(os.path.join(self.folder, name), "a library\n")
        write(os.path.join(self.folder, "lib/libQt6Core.so.6"), QT_BUILD_LINE, "wb")
        write(os.path.join(self.folder, "README.txt"), "Read NOTICE.txt.\n")
        write(os.path.join(self.folder, "LICENSE.txt"), "MIT\n")
        write(os.path.join(self.folder, "OFL.txt"), "OFL\n")
        self.notice = os.path.join(PACKAGING, "portable", "NOTICE.txt.in")

    def tearDown(self):
        self.tmp.cleanup()

    def make(self):
        quietly(licenses.portable, self.folder, self.origins, self.qt, self.notice, VALUES)

    def test_papers(self):
        self.make()
        listing = read(os.path.join(self.folder, "licenses/THIRD-PARTY.txt"))
        pieces = read_listing(listing)
        qt = pieces[0]
        self.assertEqual(qt["name"], "Qt 6.4.2")
        self.assertEqual(qt["License text"], ["licenses/common/LGPL-3.txt", "licenses/common/GPL-3.txt"])
        self.assertEqual(qt["File"], ["plugins/platforms/libqown.so"])
        self.assertIn(f"Qt 6.4.2 ({os.path.realpath(self.qt)})", qt["Source"])
        # Qt Core's piece is its Debian package (libqt6core6, libqt6core6t64 in newer releases).
        core = [p for p in pieces if p["File"] == ["lib/libQt6Core.so.6"]]
        self.assertEqual(len(core), 1, pieces)
        self.assertRegex(core[0]["name"], r"^libqt6core6\S* \S+ \(Debian\)$")
        self.assertEqual(core[0]["License text"], ["licenses/debian/qt6-base.txt"])
        self.assertTrue(core[0]["Source"][0].startswith("qt6-base "))
        self.assertIn(core[0]["Source"][0], qt["Source"])
        notice = read(os.path.join(self.folder, "NOTICE.txt"))
        self.assertIn("https://snapshot.debian.org/package/qt6-base/", notice)
        self.assertIn("licenses/debian/qt6-base.txt", notice)
        self.assertNotIn("\r\n", notice)
        self.assertEqual(quietly(check_licenses.check, self.folder).failures, [])

    def test_a_file_from_nowhere(self):
        stray = os.path.join(self.tmp.name, "libstray.so")
        write(stray, "stray\n")
        self.origins["lib/libstray.so"] = stray
        with self.assertRaises(Failure) as caught:
            self.make()
        self.assertIn("lib/libstray.so: " + stray + " comes from no Debian package and not from Qt",
                      str(caught.exception))

    def test_check_finds_a_paper_missing(self):
        self.make()
        named = set()
        with open(os.path.join(self.folder, "licenses/debian/qt6-base.txt"), encoding="utf-8") as f:
            named = {n for n in licenses.debian.common_licenses(f.read()) if n not in ("LGPL-3", "GPL-3")}
        self.assertTrue(named, "Qt's copyright file names no common license but the LGPL-3 and GPL-3")
        other = sorted(named)[0]

        def replace(name, old, new):
            path = os.path.join(self.copy, name)
            write(path, read(path).replace(old, new))

        cases = {
            "a library without a license": (
                lambda: write(os.path.join(self.copy, "lib/libextra.so.1"), "x"),
                "no license for lib/libextra.so.1"),
            "Qt's copyright file gone": (
                lambda: os.remove(os.path.join(self.copy, "licenses/debian/qt6-base.txt")),
                "licenses/debian/qt6-base.txt"),
            "Qt's LGPL-3 gone": (
                lambda: os.remove(os.path.join(self.copy, "licenses/common/LGPL-3.txt")),
                "licenses/common/LGPL-3.txt"),
            "a license text a copyright file names gone": (
                lambda: os.remove(os.path.join(self.copy, f"licenses/common/{other}.txt")),
                f"/usr/share/common-licenses/{other}, which licenses/common/ lacks"),
            "the font's license gone": (lambda: os.remove(os.path.join(self.copy, "OFL.txt")), "missing: OFL.txt"),
            "a listed file gone": (lambda: os.remove(os.path.join(self.copy, "lib/libz.so.1")),
                                   "lists ['lib/libz.so.1'], which the release lacks"),
            "the notice names another Qt": (lambda: replace("NOTICE.txt", "Qt 6.4.2", "Qt 5.15.2"),
                                            "does not name Qt 6.4.2, the version linked"),
            "the notice without Qt's source": (lambda: replace("NOTICE.txt", "qt6-base", "qtbase"),
                                               "NOTICE.txt does not name qt6-base"),
            "README.txt without the notice": (lambda: replace("README.txt", "NOTICE.txt", "the notice"),
                                              "README.txt does not name NOTICE.txt"),
            "Qt's piece without the LGPL": (lambda: replace("licenses/THIRD-PARTY.txt",
                                                            "License text: licenses/common/LGPL-3.txt", ""),
                                            "Qt's LGPL-3 or GPL-3 text is not listed"),
        }
        for name, (change, message) in cases.items():
            with self.subTest(name):
                self.copy = os.path.join(self.tmp.name, "case")
                shutil.rmtree(self.copy, ignore_errors=True)
                shutil.copytree(self.folder, self.copy)
                change()
                report = quietly(check_licenses.check, self.copy)
                self.assertTrue(report.failures)
                self.assertIn(message, "\n".join(report.failures))


if __name__ == "__main__":
    unittest.main()
