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
    # KWin 6 at 125 %: the entering rounded too.
    ((725, 592, 122, 140), 1.25, round, (), round),
    ((31, 7, 140, 120), 1.25, round, (), round),
    # weston: each motion exactly.
    ((200, 150, 300, 400), 1.0, float, (), float),
    # mutter, a window shown at the screen's corner and told of first while
    # it was still being placed.
    ((0, 0, 122, 139), 1.0, None, [(4.61, 2.35), (6.85, 14.17), (2.59, 27.22)], float),
], ids=["mutter", "kwin-small", "kwin-large", "kwin-6-small", "kwin-6-corner", "weston",
        "placed-late"])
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

def test_one_place_tells_nothing(tmp_path):
    log = tmp_path / "client.log"
    log.write_text("[1.0] wl_pointer@5.enter(1, wl_surface@7, 7.000000, 17.000000)\n")
    found = places._located(places._events(log), places.grid(WIDTH), places.grid(HEIGHT), 1.0)
    assert found is None, f"found {found} from one place"
