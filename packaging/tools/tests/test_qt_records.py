# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Qt's records made from the facts of a build: a tiny source with Qt's
layout (license texts, attribution records), built with ninja and the
machine's C compiler so that the dependency records are real; its facts
written as for a Qt built otherwise (write_facts), then the records made
from them once."""
import hashlib
import lzma
import os
import shutil
import subprocess
import tempfile
import unittest

from tools import qt_records
from tools.report import Failure
from tools.tests.fixtures import write

NINJA = """rule cc
  command = cc -MD -MF $out.d -I{source}/src/3rdparty/zlib -c $in -o $out
  deps = gcc
  depfile = $out.d
build src/3rdparty/CMakeFiles/BundledZLIB.dir/adler32.c.obj: cc {source}/src/3rdparty/zlib/adler32.c
build src/corelib/CMakeFiles/Core.dir/qstring.cpp.obj: cc {source}/src/corelib/qstring.c
"""


@unittest.skipUnless(shutil.which("ninja") and shutil.which("cc"), "ninja or cc is missing")
class Records(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.source = os.path.join(root, "qtbase")
        self.build = os.path.join(root, "build")
        self.prefix = os.path.join(root, "prefix")
        s = self.source
        write(f"{s}/LICENSES/LGPL-3.0-only.txt", "LGPL\n")
        write(f"{s}/LICENSES/GPL-3.0-only.txt", "GPL\n")
        write(f"{s}/debian/changelog", "qt6-base (6.4.2+dfsg-10) unstable; urgency=medium\n")
        write(f"{s}/debian/copyright", "Debian's copyright\n")
        write(f"{s}/src/3rdparty/zlib/qt_attribution.json",
              '{"Id": "zlib", "License": "Zlib", "LicenseFile": "LICENSE"}')
        write(f"{s}/src/3rdparty/zlib/LICENSE", "zlib license\n")
        write(f"{s}/src/3rdparty/zlib/zlib.h", "int adler(int);\n")
        write(f"{s}/src/3rdparty/zlib/adler32.c", '#include "zlib.h"\nint adler(int x) { return x; }\n')
        write(f"{s}/src/3rdparty/unused/qt_attribution.json", '{"Id": "unused", "LicenseFile": "COPYING"}')
        write(f"{s}/src/corelib/qstring.c", '#include "zlib.h"\nint string(void) { return adler(1); }\n')
        write(f"{self.build}/build.ninja", NINJA.format(source=s))
        subprocess.run(["ninja", "-C", self.build], check=True, capture_output=True)
        os.makedirs(self.prefix)

    def tearDown(self):
        self.tmp.cleanup()

    def test_made_once_from_the_facts(self):
        qt_records.write_facts(self.prefix, self.source, self.build)
        # The Qt build and its source may go once the facts are kept.
        shutil.rmtree(self.build)
        shutil.rmtree(self.source)
        records = qt_records.make(self.prefix)
        self.assertEqual(records, qt_records.records_folder(os.path.abspath(self.prefix)))
        with open(os.path.join(records, "qt-compiled-files.txt"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "BundledZLIB\tsrc/3rdparty/zlib/adler32.c\n"
                                       "BundledZLIB\tsrc/3rdparty/zlib/zlib.h\n"
                                       "Core\tsrc/3rdparty/zlib/zlib.h\n")
        self.assertEqual(qt_records.source_of(records), ("qt6-base", "6.4.2+dfsg-10"))
        kept = sorted(os.path.relpath(os.path.join(d, f), os.path.join(records, "qt-source"))
                      for d, _, files in os.walk(os.path.join(records, "qt-source")) for f in files)
        self.assertEqual(kept, ["LICENSES/GPL-3.0-only.txt", "LICENSES/LGPL-3.0-only.txt", "debian/copyright",
                                "src/3rdparty/unused/qt_attribution.json",
                                "src/3rdparty/zlib/LICENSE", "src/3rdparty/zlib/qt_attribution.json"])
        # Made when missing only: a second call leaves them as they are.
        marker = os.path.join(records, "qt-source.txt")
        os.utime(marker, (1, 1))
        self.assertEqual(qt_records.make(self.prefix), records)
        self.assertEqual(os.stat(marker).st_mtime, 1)

    @unittest.skipUnless(shutil.which("dpkg-source"), "dpkg-source is missing")
    def test_made_from_a_source_package(self):
        # The facts as scripts/build-windows-qt.sh keeps them: the source
        # package, the dependency records, the two folders.
        write(f"{self.source}/debian/changelog",
              "qt6-base (6.4.2) unstable; urgency=medium\n\n  * Made up.\n\n"
              " -- Kelmora developers <kelmora@example.org>  Wed, 16 Dec 2026 12:00:00 +0000\n")
        write(f"{self.source}/debian/control", "Source: qt6-base\nMaintainer: Kelmora <kelmora@example.org>\n\n"
              "Package: qt6-base\nArchitecture: any\nDescription: made up\n made up\n")
        write(f"{self.source}/debian/source/format", "3.0 (native)\n")
        packages = os.path.join(self.tmp.name, "packages")
        os.makedirs(packages)
        subprocess.run(["dpkg-source", "-b", self.source], cwd=packages, check=True, capture_output=True)
        facts = os.path.join(self.prefix, qt_records.FACTS)
        os.makedirs(facts)
        for name in os.listdir(packages):
            shutil.copy(os.path.join(packages, name), facts)
        deps = subprocess.run(["ninja", "-C", self.build, "-t", "deps"], check=True,
                              capture_output=True).stdout
        with lzma.open(os.path.join(facts, "ninja-deps.txt.xz"), "wb") as f:
            f.write(deps)
        write(os.path.join(facts, "roots.txt"), f"source\t{self.source}\nbuild\t{self.build}\n")
        shutil.rmtree(self.source)
        records = qt_records.make(self.prefix)
        self.assertEqual(qt_records.source_of(records), ("qt6-base", "6.4.2"))
        with open(os.path.join(records, "qt-compiled-files.txt"), encoding="utf-8") as f:
            self.assertIn("BundledZLIB\tsrc/3rdparty/zlib/adler32.c\n", f.read())
        self.assertTrue(os.path.isfile(os.path.join(records, "qt-source", "src/3rdparty/zlib/LICENSE")))

    def test_the_folder_follows_the_code(self):
        first = qt_records.records_folder(self.prefix)
        self.assertRegex(os.path.basename(first), r"^records-[0-9a-f]{12}$")
        with open(qt_records.__file__, "rb") as f:
            code = f.read()
        self.assertEqual(os.path.basename(first), "records-" + hashlib.sha256(code).hexdigest()[:12])

    def test_a_prefix_without_facts(self):
        with self.assertRaises(Failure) as caught:
            qt_records.make(self.prefix)
        message = str(caught.exception)
        self.assertIn("keeps no facts of its Qt build (share/kelmora/build-facts/)", message)
        self.assertIn(f"python3 packaging/tools qt-facts {os.path.abspath(self.prefix)} ", message)
        self.assertNotIn("\n", message)

    def test_facts_not_written_twice(self):
        qt_records.write_facts(self.prefix, self.source, self.build)
        with self.assertRaises(Failure):
            qt_records.write_facts(self.prefix, self.source, self.build)


if __name__ == "__main__":
    unittest.main()
