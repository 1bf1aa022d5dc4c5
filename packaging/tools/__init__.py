# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The release tools: the PE reader and the checks built on it, Qt's records,
the license papers and their check. `python3 packaging/tools <job> ...` runs
one job (cli.py lists them)."""
