# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Where windows are on the screen, for the pointer: on X11 the toolkit
tells the accessibility bus; a Wayland client does not know its place, so
the compositor's pointer events to it (its protocol log) tell where it is."""
import re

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


# A grid of places on the screen whose steps all differ (step + i between the
# i-th and the next), so that the pointer events a window is told of tell
# which places they were at.
STEP = 6
# How many times the pointer goes through the grid at the most.
SWEEPS = 4


def grid(length):
    places, i = [], 0
    while (place := STEP * i + i * (i - 1) // 2) < length:
        places.append(place)
        i += 1
    return places


_EVENT = re.compile(r"wl_pointer[@#]\d+\.(?:enter\(\d+, wl_surface[@#]\d+, |motion\(\d+, )"
                    r"(-?[\d.]+), (-?[\d.]+)\)")


def _events(log, offset=0):
    """The pointer events in the client's protocol log past the offset."""
    with open(log, "rb") as read:
        read.seek(offset)
        tail = read.read().decode(errors="replace")
    return [(float(x), float(y)) for x, y in _EVENT.findall(tail)]


def _offset(seen, places, scale):
    """Where the window begins on the X screen along one way, from the places
    (of its own, in the compositor's units) it was told the pointer was at:
    the one offset that puts each of them on a place of the grid. The steps
    all differ, so one offset fits as soon as a few places are told, however
    many the compositor left out (some send the pointer's motion once a
    frame); None while more than one fits."""
    seen = sorted(seen)
    fits = set()
    for place in places:
        offset = place - seen[0] * scale
        if all(any(abs(offset + value * scale - other) < 0.75 for other in places)
               for value in seen):
            fits.add(round(offset))
    return fits.pop() if len(fits) == 1 else None


def _located(events, columns, rows, scale):
    """The window's box on the X screen, from the pointer events it was told
    of while the pointer went through the grid (each at the window's own
    coordinates, in the compositor's, which are the X screen's divided by the
    scale); None unless they tell where it is."""
    xs = sorted({x for x, _ in events})
    ys = sorted({y for _, y in events})
    if len(xs) < 2 or len(ys) < 2:
        return None
    left, top = _offset(xs, columns, scale), _offset(ys, rows, scale)
    if left is None or top is None:
        return None
    # The box spans the places it was told of.
    return (int(left + xs[0] * scale), int(top + ys[0] * scale),
            int((xs[-1] - xs[0]) * scale) + 1, int((ys[-1] - ys[0]) * scale) + 1)


def on_wayland(running, source, main):
    """Where to press on the drag source's window and where to drop on the
    main window, as a Wayland compositor shows them: the pointer goes through
    the grid over the whole screen, and each window's client logs where on it
    the pointer was (its protocol log)."""
    display = running.display
    scale = getattr(display, "scale", 1.0)
    width, height = (int(n) for n in display._screen().split("x"))
    columns, rows = grid(width), grid(height)
    words = []
    for y in rows:
        for x in columns:
            words += ["mousemove", "--sync", str(x), str(y)]
    logs = [source.log, running.log]
    offsets = [log.stat().st_size for log in logs]
    boxes = [None, None]
    # A compositor that tells a client of the pointer once a frame leaves out
    # most places of a sweep, and others in the next: the sweeps go on, each
    # adding what it was told, until both windows are found.
    for _ in range(SWEEPS):
        running.keyboard.mouse(*words)
        counts = []

        def settled():
            counts.append([len(_events(log, offset)) for log, offset in zip(logs, offsets)])
            return len(counts) >= 3 and counts[-1] == counts[-2] == counts[-3]
        atspi.wait_for(settled, "the clients to have their pointer events", 10)
        boxes = [_located(_events(log, offset), columns, rows, scale)
                 for log, offset in zip(logs, offsets)]
        if None not in boxes:
            break
    for found, what in zip(boxes, ("the drag source", "the main window")):
        if found is None:
            raise AssertionError(f"the pointer's places {what} was told of in {SWEEPS} sweeps"
                                 " do not tell where it is")
    x, y, w, h = boxes[0]
    start = (x + w // 2, y + h // 2)
    for fx, fy in SPOTS:
        x, y, w, h = boxes[1]
        point = (x + int(w * fx), y + int(h * fy))
        if not inside(point, boxes[0]):
            return start, point
    raise AssertionError(f"the drag source at {boxes[0]} covers the main window at {boxes[1]}")
