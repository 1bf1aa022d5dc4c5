# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""How every check here reports: one line a property, "ok: ..." or
"FAIL: ...", and a failure to end with."""
import sys


class Failure(Exception):
    """A tool cannot go on; its message is the one line it ends with."""


class Report:
    def __init__(self):
        self.failures = []

    def need(self, ok, good, bad):
        """Says <good> when ok, else <bad>, which is kept as a failure."""
        if ok:
            print(f"ok: {good}")
        else:
            print(f"FAIL: {bad}", file=sys.stderr)
            self.failures.append(bad)
        return ok

    def status(self):
        return 1 if self.failures else 0
