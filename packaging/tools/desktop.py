# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""What a desktop entry's Exec line starts, as a desktop unquotes it: the
general escapes of the entry's values first, then the Exec quoting."""
import re


def started_program(exec_value):
    value = exec_value.replace("\\\\", "\\")
    quoted = re.match(r'"((?:[^"\\]|\\.)*)"', value)
    return re.sub(r"\\(.)", r"\1", quoted.group(1)) if quoted else value.split(" ")[0]
