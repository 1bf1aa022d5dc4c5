#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The pipe check (check-pipes.py) on planted shell lines and files."""

import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

_spec = importlib.util.spec_from_file_location(
    "check_pipes", os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-pipes.py")
)
check_pipes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_pipes)

# Each ends a pipe with a grep that leaves at its first match.
CAUGHT = [
    'unzip -Z1 "$ZIP" | grep -qx \'licenses/THIRD-PARTY.txt\' || fail "no papers"',
    "a11y() { xprop -root AT_SPI_BUS 2>/dev/null | grep -q '= \"'; }",
    "if readelf --notes x |& grep --quiet IBT; then :; fi",
    "grep -E x log | tail -n1 | LC_ALL=C grep -Fq y",
    "dpkg -l | grep -m1 ii",
    "dpkg -l | grep --max-count=1 ii",
    "dpkg -l | grep ii -q",
    "dpkg -l | command grep --silent ii",
    "unzip -Z1 z \\\n    | grep -qx a",
    "unzip -Z1 z |\n    grep -qx a",
    "true &&\n    unzip -Z1 z | grep -q a",
]

# Pipes that end in a grep reading to the end, or greps that read no pipe.
PASSED = [
    "grep -q x file",
    'grep -qx a <<<"$listing"',
    "a || grep -q x file",
    "a | grep -c x",
    "a | grep -A1000000 x | tail -n1",
    "a | grep -v -- -q",
    "a | grep -e -q",
    "# a | grep -q x, said in a comment",
    '[[ $(a) == *x* ]] && echo "| grep -q is not run here"',
    "wait_for 10 grep -q x log | tee out",
]


class Lines(unittest.TestCase):
    def test_caught(self):
        for text in CAUGHT:
            with self.subTest(text=text):
                self.assertEqual([n for n, _ in check_pipes.findings(text)], [1])

    def test_passed(self):
        for text in PASSED:
            with self.subTest(text=text):
                self.assertEqual(list(check_pipes.findings(text)), [])


class Folder(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
                with open(os.path.join(root, name), "w", encoding="utf-8") as file:
                    file.write(text)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = check_pipes.main(["check-pipes.py", root])
            return status, out.getvalue()

    def test_a_planted_pipe_fails_the_check_with_its_place(self):
        status, out = self.run_check(
            {
                "packaging/check.sh": "set -o pipefail\nls \\\n  | grep -q x\n",
                "tools/run": "#!/usr/bin/env bash\n\nfind . | grep -m1 y\n",
                "notes.txt": "ls | grep -q x\n",
            }
        )
        self.assertEqual(status, 1)
        self.assertIn("packaging/check.sh:2:", out)
        self.assertIn("tools/run:3:", out)
        self.assertNotIn("notes.txt", out)

    def test_clean_files_pass(self):
        status, out = self.run_check({"a.sh": 'out=$(ls)\ngrep -q x <<<"$out"\n'})
        self.assertEqual((status, "ok" in out), (0, True))


if __name__ == "__main__":
    unittest.main()
