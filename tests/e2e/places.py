# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Where windows are on the screen, for the pointer: on X11 the toolkit
tells the accessibility bus; a Wayland client does not know its place, so
the compositor's pointer events to it (its protocol log) tell where it is."""
import atspi


def box(node):
    extents = node.get_extents(atspi.Atspi.CoordType.SCREEN)
    return extents.x, extents.y, extents.width, extents.height


def inside(point, rectangle):
    x, y, width, height = rectangle
    return x <= point[0] < x + width and y <= point[1] < y + height


# Places on the main window, as fractions of its width and height: the middle
# first, then near its corners.
SPOTS = [(0.5, 0.5), (0.15, 0.15), (0.85, 0.15), (0.15, 0.85), (0.85, 0.85)]


def uncovered(main, other):
    """A place on the main window that the other window does not cover."""
    x, y, width, height = box(main)
    covered = box(other)
    for fx, fy in SPOTS:
        point = (x + int(width * fx), y + int(height * fy))
        if not inside(point, covered):
            return point
    raise AssertionError(f"the window at {covered} covers the main window at {box(main)}")
