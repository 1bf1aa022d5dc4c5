# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""python3 packaging/tools <job> [argument...]: one job of the release tools."""
import os
import sys

if not __package__:
    # Run as a folder: its parent is where the package is found.
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from tools.cli import main  # noqa: E402

sys.exit(main(sys.argv[1:]))
