# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The PE reader and the checks built on it, on small made-up programs."""
import contextlib
import io
import struct
import unittest

from tools import hardening, manifest, pe
from tools.report import Failure, Report
from tools.tests import fixtures


def quietly(function, *args):
    with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(io.StringIO()):
        return function(*args)


class Reader(unittest.TestCase):
    def test_headers_and_sections(self):
        program = pe.Program(fixtures.program())
        self.assertTrue(program.plus)
        self.assertEqual(program.machine, pe.AMD64)
        self.assertEqual([s.name for s in program.sections], [".text", ".rsrc", ".edata", ".reloc"])
        self.assertEqual(program.offset(fixtures.EDATA_RVA + 4), program.sections[2].raw_at + 4)
        with self.assertRaises(pe.NotPE):
            program.offset(0x90000)

    def test_not_a_program(self):
        for name, data in (("text", b"not a program at all, longer than a DOS header" * 2),
                           ("no PE signature", b"MZ" + b"\0" * 0x3A + b"\x40\0\0\0" + b"XX\0\0" + b"\0" * 64)):
            with self.subTest(name), self.assertRaises(pe.NotPE):
                pe.Program(data)

    def test_time_stamps_and_checksum(self):
        program = pe.Program(fixtures.program())
        self.assertEqual(program.time_stamps(), (1000, 1000))
        before = program.checksum()
        program.set_time_stamps(1700000000)
        self.assertEqual(program.time_stamps(), (1700000000, 1700000000))
        self.assertNotEqual(program.checksum(), before)
        # The stored field does not count in the sum it holds.
        program.update_checksum()
        self.assertEqual(program.stored_checksum(), program.checksum())
        struct.pack_into("<I", program.data, program.checksum_at, 0xFFFFFFFF)
        self.assertEqual(program.checksum(), pe.Program(bytes(program.data)).checksum())

    def test_resources(self):
        program = pe.Program(fixtures.program(manifests={1: b"one", 2: b"two"}))
        self.assertEqual(program.resources(pe.RT_MANIFEST), {1: [b"one"], 2: [b"two"]})
        self.assertEqual(program.resources(3), {})
        self.assertEqual(pe.Program(fixtures.program(manifests={})).resources(pe.RT_MANIFEST), {})


class Hardening(unittest.TestCase):
    CASES = {
        "hardened": ({}, None),
        "no DYNAMIC_BASE": ({"flags": fixtures.HARDENED & ~pe.DYNAMIC_BASE}, "no DYNAMIC_BASE"),
        "no relocations": ({"relocations": False}, "no base relocations"),
        "no HIGH_ENTROPY_VA": ({"flags": fixtures.HARDENED & ~pe.HIGH_ENTROPY_VA}, "no HIGH_ENTROPY_VA"),
        "no NX_COMPAT": ({"flags": fixtures.HARDENED & ~pe.NX_COMPAT}, "no NX_COMPAT"),
        "32-bit": ({"magic": 0x10B}, "not a 64-bit PE32+ file"),
        "another machine": ({"machine": 0xAA64}, "not x86-64"),
        "no stack protector": ({"text": hardening.BUFFER_OVERFLOW}, "no stack protector handler"),
        "no fortified calls": ({"text": hardening.STACK_SMASHING}, "no fortified-call handler"),
    }

    def test_cases(self):
        handlers = hardening.STACK_SMASHING + b"\0" + hardening.BUFFER_OVERFLOW
        for name, (change, failure) in self.CASES.items():
            with self.subTest(name):
                change = dict({"text": handlers}, **change)
                report = Report()
                quietly(hardening.check, pe.Program(fixtures.program(**change)), report)
                if failure is None:
                    self.assertEqual(report.failures, [])
                else:
                    self.assertEqual(len(report.failures), 1, report.failures)
                    self.assertIn(failure, report.failures[0])


class Manifest(unittest.TestCase):
    def test_the_manifest_passes(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            manifest.check(pe.Program(fixtures.program()))
        self.assertIn("ok: longPathAware", out.getvalue())

    def test_faults(self):
        text = fixtures.MANIFEST
        cases = {
            "no manifest": ({}, "ids [], not the one id 1"),
            "two manifests": ({1: text, 2: text}, "ids [1, 2]"),
            "another id": ({2: text}, "ids [2]"),
            "not XML": ({1: text[:-20]}, "not well-formed XML"),
            "administrator": ({1: text.replace(b'"asInvoker"', b'"requireAdministrator"')}, "execution level"),
            "no Windows 7": ({1: text.replace(b"35138b9a", b"00000000")}, "lacks Windows 7"),
            "old controls": ({1: text.replace(b'version="6.0.0.0"', b'version="5.8.0.0"')}, "common controls"),
            "system DPI": ({1: text.replace(b"PerMonitorV2, PerMonitor", b"System")}, "not PerMonitorV2"),
            "DPI unaware": ({1: text.replace(b"true/pm", b"false")}, "not true/pm"),
            "short paths": ({1: text.replace(b">true</longPathAware", b">false</longPathAware")},
                            "not longPathAware"),
        }
        for name, (manifests, failure) in cases.items():
            with self.subTest(name), self.assertRaises(Failure) as caught:
                quietly(manifest.check, pe.Program(fixtures.program(manifests=manifests)))
            self.assertIn(failure, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
