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


# Only the pointer's entering a surface is counted, not its motion on it:
# some compositors leave most motion out (they tell of it once a frame) and
# KWin 5 rounds it to whole units of its own, while the place where the
# pointer entered is told exactly.
_EVENT = re.compile(r"wl_pointer[@#]\d+\.enter\(\d+, wl_surface[@#]\d+, "
                    r"(-?[\d.]+), (-?[\d.]+)\)")


# The output as the client is told of it: its size in pixels (which, nested,
# are the X screen's) and in the compositor's own units.
_MODE = re.compile(r"wl_output[@#]\d+\.mode\(\d+, (\d+), (\d+), -?\d+\)")
_LOGICAL = re.compile(r"zxdg_output_v1[@#]\d+\.logical_size\((\d+), (\d+)\)")


def units(log):
    """X pixels to one of the compositor's units, as its client was told
    (the output's width in pixels over its width in units), or None while
    its protocol log does not say. A compositor may scale its output by
    other than what it was asked: KWin 6, nested, asked for 125 % on its
    command line alone (without its output configuration), shows its
    clients at 100 % in a window 125 % the size."""
    with open(log, "rb") as read:
        text = read.read().decode(errors="replace")
    modes, logical = _MODE.findall(text), _LOGICAL.findall(text)
    if not modes or not logical or int(logical[-1][0]) == 0:
        return None
    return int(modes[-1][0]) / int(logical[-1][0])


def _events(log, offset=0):
    """The places where the pointer entered the client's surfaces, in its
    protocol log past the offset."""
    with open(log, "rb") as read:
        read.seek(offset)
        tail = read.read().decode(errors="replace")
    return [(float(x), float(y)) for x, y in _EVENT.findall(tail)]


_POINTER = re.compile(r"wl_pointer[@#]\d+\.(enter|leave|motion)\(")


def pointer_on(log, offset):
    """Whether the client has been told of the pointer since the offset of its
    protocol log, and the pointer is on its surface: it entered last and has
    not left."""
    with open(log, "rb") as read:
        data = read.read()
    told = _POINTER.findall(data[offset:].decode(errors="replace"))
    crossings = [event for event in _POINTER.findall(data.decode(errors="replace"))
                 if event != "motion"]
    return bool(told) and bool(crossings) and crossings[-1] == "enter"


def _fit(seen, places, scale):
    """Where the window begins on the X screen along one way, and the places
    (of its own, in the compositor's units) it was told the pointer entered
    at that this offset puts on places of the grid: the offset that puts the
    most of them there. A compositor may round them to its whole units, so
    each is off by up to half a unit. The steps all differ, so another offset
    puts few of them on the grid, however many the compositor left out; a
    place told while the compositor was still placing the window fits none.
    Where a few places fit as many ways (a small window, met by three rows),
    the way that leaves out the fewest places of the grid between the first
    and the last it fits wins: a row between two that met the window met it
    too, unless the compositor left it out.
    None while no offset fits more than any other."""

    # Each within half a unit and a little of a place; the offsets tried go
    # in quarters of a pixel around those that put one place on the grid.
    near = 0.5 * scale + 0.25

    def fitting(offset):
        return [value for value in seen
                if any(abs(offset + value * scale - place) <= near for place in places)]

    def left_out(offset, fits):
        first, last = offset + min(fits) * scale - near, offset + max(fits) * scale + near
        return sum(first <= place <= last for place in places) - len(fits)
    counted = [((len(fits), -left_out(offset, fits)), offset, fits) for offset in
               {round(place - value * scale) + quarter / 4 for place in places for value in seen
                for quarter in range(-4, 5)}
               if len(fits := fitting(offset)) >= 2]
    if not counted:
        return None
    most = max(count for count, _, _ in counted)
    best = [(offset, fits) for count, offset, fits in counted if count == most]
    offsets = [offset for offset, _ in best]
    if max(offsets) - min(offsets) > 2 * scale:
        return None
    return sum(offsets) / len(offsets), sorted({value for _, fits in best for value in fits})


def _located(events, columns, rows, scale):
    """The window's box on the X screen, from the places the pointer entered
    it at while it went through the grid (each at the window's own
    coordinates, in the compositor's, which are the X screen's divided by the
    scale); None unless they tell where it is."""
    across = _fit({x for x, _ in events}, columns, scale)
    down = _fit({y for _, y in events}, rows, scale)
    if across is None or down is None:
        return None
    (left, xs), (top, ys) = across, down
    # The box spans the places it was told of.
    return (int(left + xs[0] * scale), int(top + ys[0] * scale),
            int((xs[-1] - xs[0]) * scale) + 1, int((ys[-1] - ys[0]) * scale) + 1)


def on_wayland(running, source, main):
    """Where to press on the drag source's window and where to drop on the
    main window, as a Wayland compositor shows them: the pointer goes through
    the grid over the whole screen, and each window's client logs where on it
    the pointer was (its protocol log)."""
    display = running.display
    width, height = (int(n) for n in display._screen().split("x"))
    columns, rows = grid(width), grid(height)
    # Along the rows, then down the columns: the pointer enters each window
    # once on each row that crosses it (at the same column) and once on each
    # column (at the same row), so the rows tell where it is from top to
    # bottom and the columns from left to right.
    words = []
    for y in rows:
        for x in columns:
            words += ["mousemove", "--sync", str(x), str(y)]
    for x in columns:
        for y in rows:
            words += ["mousemove", "--sync", str(x), str(y)]
    logs = [source.log, running.log]
    offsets = [log.stat().st_size for log in logs]
    asked = getattr(display, "scale", 1.0)
    scales = [units(log) or asked for log in logs]
    boxes = [None, None]
    # A compositor may leave out places of a sweep, and others in the next:
    # the sweeps go on, each adding what it was told, until both windows are
    # found.
    for _ in range(SWEEPS):
        running.keyboard.mouse(*words)
        counts = []

        def settled():
            counts.append([len(_events(log, offset)) for log, offset in zip(logs, offsets)])
            return len(counts) >= 3 and counts[-1] == counts[-2] == counts[-3]
        atspi.wait_for(settled, "the clients to have their pointer events", 10)
        boxes = [_located(_events(log, offset), columns, rows, scale)
                 for log, offset, scale in zip(logs, offsets, scales)]
        if None not in boxes:
            break
    for found, what in zip(boxes, ("the drag source", "the main window")):
        if found is None:
            raise AssertionError(f"the pointer's places {what} was told of in {SWEEPS} sweeps"
                                 " do not tell where it is")
    x, y, w, h = boxes[0]
    start = (x + w // 2, y + h // 2)
    # The box found spans the places met inside the drag source, which
    # reaches up to a step of the grid beyond them, and its title bar above.
    across, down = _step(columns, x + w), _step(rows, y + h)
    source = (x - across, y - down - TITLE_BAR, w + 2 * across, h + 2 * down + TITLE_BAR)
    for fx, fy in SPOTS:
        x, y, w, h = boxes[1]
        point = (x + int(w * fx), y + int(h * fy))
        if not inside(point, source):
            return start, point
    raise AssertionError(f"the drag source at {source} covers the main window at {boxes[1]}")


# At most as high as a compositor's title bar, in X pixels.
TITLE_BAR = 60


def _step(places, value):
    """The grid's step after the value (the largest one up to it)."""
    return next((b - a for a, b in zip(places, places[1:]) if b > value), places[-1] - places[-2])
