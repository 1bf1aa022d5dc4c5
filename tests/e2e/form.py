#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Where a control of the main window lies, by its name, read from the form
(editor/money.ui): for the runs that have no accessibility tree to find it
by (Wine's). Prints the middle of the control, in pixels from the top left
of the window's inside, the form's own units at a scale of one:

    form.py middle <control name>

A name the form does not have fails with that name."""
import pathlib
import sys
import xml.etree.ElementTree as ElementTree

FORM = pathlib.Path(__file__).resolve().parents[2] / "editor" / "money.ui"


def rect(widget):
    found = widget.find("property[@name='geometry']/rect")
    if found is None:
        return None
    return tuple(int(found.findtext(side)) for side in ("x", "y", "width", "height"))


def middle(name, form=FORM):
    """The middle of the named control: its own place, plus that of each
    widget it lies in below the window itself."""
    window = ElementTree.parse(form).getroot().find("widget")

    def walk(widget, x, y):
        for child in widget.findall("widget"):
            place = rect(child)
            if place is None:
                continue
            left, top = x + place[0], y + place[1]
            if child.get("name") == name:
                return left + place[2] // 2, top + place[3] // 2
            inside = walk(child, left, top)
            if inside:
                return inside
        return None
    found = walk(window, 0, 0)
    if found is None:
        raise SystemExit(f"the form {form} has no control named {name!r}")
    return found


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "middle":
        raise SystemExit(__doc__)
    print(*middle(sys.argv[2]))
