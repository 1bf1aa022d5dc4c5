# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Where a Wayland client's window is, from the pointer events in its
protocol log after the pointer went along the grid's rows and down its
columns, as weston, KWin and mutter tell them."""
import pytest

import places

WIDTH, HEIGHT = 1280, 900


def told(box, scale, motion=None, early=(), entered=float):
    """The protocol log of a client whose window has the box on the X screen:
    the pointer enters it at the first place of the grid inside it on each
    row and on each column; motion (a rounding, or None for none) is told at
    every other place; early are places (of the window's own) told while the
    compositor was still placing it; entered rounds the places where the
    pointer entered."""
    left, top, width, height = box
    columns = [x for x in places.grid(WIDTH) if left <= x < left + width]
    rows = [y for y in places.grid(HEIGHT) if top <= y < top + height]
    lines = [f"[1.0] wl_pointer@5.enter(1, wl_surface@7, {x:f}, {y:f})" for x, y in early]

    def at(x, y, rounding=entered):
        return rounding((x - left) / scale), rounding((y - top) / scale)
    for y in rows:
        lines.append("[1.0] wl_pointer@5.enter(2, wl_surface@7, %f, %f)" % at(columns[0], y))
        if motion:
            lines += ["[1.0] wl_pointer@5.motion(3, %f, %f)" % at(x, y, motion)
                      for x in columns[1:]]
    for x in columns:
        lines.append("[1.0] wl_pointer@5.enter(4, wl_surface@7, %f, %f)" % at(x, rows[0]))
    return "\n".join(lines) + "\n"


@pytest.mark.parametrize("box, scale, motion, early, entered", [
    # mutter: the entering alone, no motion.
    ((30, 546, 109, 106), 1.0, None, (), float),
    # KWin at 125 %: motion rounded to its whole units.
    ((725, 592, 122, 140), 1.25, round, (), float),
    ((600, 121, 380, 300), 1.25, round, (), float),
    # A compositor that rounds the entering too, at 125 %.
    ((725, 592, 122, 140), 1.25, round, (), round),
    ((31, 7, 140, 120), 1.25, round, (), round),
    # KWin 6, asked for 125 %, shows its clients at 100 %: a small window
    # met by three rows and three columns, whose places also fit the grid's
    # first places, across as places farther apart (which would leave out
    # columns between those that met it), down as places off the screen.
    ((675, 423, 120, 120), 1.0, float, (), float),
    # weston: each motion exactly.
    ((200, 150, 300, 400), 1.0, float, (), float),
    # mutter, a window shown at the screen's corner and told of first while
    # it was still being placed.
    ((0, 0, 122, 139), 1.0, None, [(4.61, 2.35), (6.85, 14.17), (2.59, 27.22)], float),
], ids=["mutter", "kwin-small", "kwin-large", "rounded-small", "rounded-corner", "kwin-6-aliased",
        "weston", "placed-late"])
def test_window_found(tmp_path, box, scale, motion, early, entered):
    log = tmp_path / "client.log"
    log.write_text(told(box, scale, motion, early, entered))
    found = places._located(places._events(log), places.grid(WIDTH), places.grid(HEIGHT), scale)
    assert found is not None, "the window was not found"
    # The box found spans the grid's places inside the window.
    columns = [x for x in places.grid(WIDTH) if box[0] <= x < box[0] + box[2]]
    rows = [y for y in places.grid(HEIGHT) if box[1] <= y < box[1] + box[3]]
    spanned = (columns[0], rows[0], columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1)
    assert all(abs(a - b) <= 1 for a, b in zip(found, spanned)), \
        f"found {found} for the window at {box}, which spans {spanned}"

@pytest.mark.parametrize("lines, expected", [
    # KWin 5 at 125 %, as Qt 6.4 logs it: a unit is 1.25 pixels.
    (["wl_output@17.mode(1, 1600, 1125, 60000)", "wl_output@17.scale(2)",
      "zxdg_output_v1@18.logical_size(1280, 900)"], 1.25),
    # KWin 6 asked for 125 %, as Qt 6.8 logs it: shown at 100 %.
    (["{Default Queue} wl_output#20.mode(1, 1600, 1125, 60000)",
      "{Default Queue} zxdg_output_v1#21.logical_size(1600, 1125)"], 1.0),
    # Not told of the output's units: unknown.
    (["wl_output@17.mode(1, 1600, 1125, 60000)", "wl_output@17.scale(1)"], None),
], ids=["kwin-5", "kwin-6", "untold"])
def test_units_told(tmp_path, lines, expected):
    log = tmp_path / "client.log"
    log.write_text("".join(f"[1.0] {line}\n" for line in lines))
    assert places.units(log) == expected


def test_one_place_tells_nothing(tmp_path):
    log = tmp_path / "client.log"
    log.write_text("[1.0] wl_pointer@5.enter(1, wl_surface@7, 7.000000, 17.000000)\n")
    found = places._located(places._events(log), places.grid(WIDTH), places.grid(HEIGHT), 1.0)
    assert found is None, f"found {found} from one place"


ENTER = "[1.0] wl_pointer@5.enter(2, wl_surface@7, 4.000000, 5.000000)"
MOTION = "[1.0] wl_pointer@5.motion(3, 6.000000, 7.000000)"
LEAVE = "[1.0] wl_pointer@5.leave(4, wl_surface@7)"


@pytest.mark.parametrize("before, after, on", [
    ([], [ENTER], True),
    ([ENTER], [MOTION], True),
    ([ENTER], [], False),
    ([ENTER], [MOTION, LEAVE], False),
    ([ENTER, LEAVE], [MOTION], False),
], ids=["entered", "moved on it", "not told since", "left", "told after leaving"])
def test_pointer_on(tmp_path, before, after, on):
    # The pointer is on the client's surface once it has been told of the
    # pointer since the offset and the pointer entered last.
    log = tmp_path / "client.log"
    log.write_text("".join(line + "\n" for line in before))
    offset = log.stat().st_size
    with open(log, "a") as out:
        out.write("".join(line + "\n" for line in after))
    assert places.pointer_on(log, offset) is on
