# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Drops onto the main window from another program (dragsource), as from a
file manager: a settings file is opened, a pipe is taken and refused with a
box, a web address is not taken. On X11 the drag goes through XDND; as a
Wayland client, through the compositor's data device."""
import os
import pathlib
import re

import pytest

import atspi
import cfgfiles
import kelmora as k
import places


@pytest.fixture
def dragsource(pytestconfig):
    path = pytestconfig.getoption("dragsource")
    if not path:
        pytest.skip("no --dragsource given")
    return pathlib.Path(path).resolve(strict=True)


def drag_onto(running, main, started, folder, dragsource, address, taken=True):
    """A drag of the address from a dragsource onto the main window; what the
    source says of it ("copied" or "refused"). One the program takes is
    dropped once it has said so; one it refuses says nothing back to the
    source, and is dropped after the pointer has moved over the window a few
    times. As a Wayland client the program's protocol log shows it was
    offered the drag, taken or not, before it is dropped."""
    source = k.Program(dragsource, folder, running.session, running.display, started,
                       env=k.Program.private_env(folder), args=(address,), name="drag")
    window = source.window("drag source", roles=("frame", "window", "filler"))
    mouse = running.keyboard.mouse
    log = folder / "drag.log"
    if running.display.wayland:
        start, end = _on_wayland(running, source, main)
    else:
        start, end = atspi.middle(window), places.uncovered(main, window)
    offered = _offered(running)
    if not running.display.wayland:
        mouse("mousemove", "--sync", str(start[0]), str(start[1]))
    mouse("mousedown", "1")
    try:
        atspi.wait_for(lambda: "drag: begun" in log.read_text(errors="replace"),
                       f"the press at {start} to begin the drag", 10)
        return _dropped(mouse, end, log, taken, offered), source
    except BaseException:
        # Not left pressed for the next test, which would drag on.
        mouse("mouseup", "1")
        raise


# How many times the windows may be found before the pointer is on the drag
# source where they were found.
FINDS = 3


def _on_wayland(running, source, main):
    """Where to press on the drag source and drop on the main window, as a
    Wayland compositor shows them (places.on_wayland), with the pointer moved
    to the first and told to the drag source there. A busy compositor may tell
    the pointer's places so that a place fits where the window is not; then
    the windows are found again rather than a press made elsewhere."""
    for finds in range(1, FINDS + 1):
        try:
            start, end = places.on_wayland(running, source, main)
            moved = source.log.stat().st_size
            running.keyboard.mouse("mousemove", "--sync", str(start[0]), str(start[1]))
            atspi.wait_for(lambda: places.pointer_on(source.log, moved),
                           f"the drag source to be told of the pointer at {start}", 5)
            return start, end
        except AssertionError:  # not found, or not where it was found
            if finds == FINDS:
                raise
    raise AssertionError("unreachable")


def _offered(running):
    """Whether the program has been offered a drag since this was called: as
    a Wayland client, its data device entered in its protocol log; on X11
    nothing logs it, and the source's answer alone tells."""
    if not running.display.wayland:
        return lambda: True
    offset = running.log.stat().st_size

    def offered():
        with open(running.log, "rb") as read:
            read.seek(offset)
            return re.search(rb"wl_data_device[@#]\d+\.enter\(", read.read()) is not None
    return offered


def _dropped(mouse, end, log, taken, offered):
    answers = 0

    def answered():
        nonlocal answers
        # Moved on by a pixel and back, until the window under the pointer
        # has answered the drag (the source says so).
        mouse("mousemove", "--sync", str(end[0] + answers % 2), str(end[1]))
        answers += 1
        if not offered():
            return False
        if not taken:
            return answers > 5
        return "answer: copy" in log.read_text(errors="replace") and answers > 2
    atspi.wait_for(answered, "the program to take the drag" if taken
                   else "the program to be offered the drag", 10)
    mouse("mouseup", "1")
    return atspi.wait_for(lambda: next((word for word in log.read_text(errors="replace").split()
                                        if word in ("copied", "refused")), None),
                          "the drag to end", 10)


def end(source):
    """Ends the drag source once the program has what was dropped: a
    compositor then gives the keyboard back to the main window."""
    source.process.terminate()
    source.wait_end(10, "the drag source to end")


def save_mouse(running, main, value):
    mouse = running.box(main, k.MOUSE)
    running.type_into(main, mouse, value)
    running.app.until(lambda: atspi.text(mouse) == value, f"the mouse box to show {value}")
    running.press(main, k.SAVE_BUTTON)


def test_settings_file_dropped(opened, started, folder, version, dragsource):
    a = cfgfiles.make(folder / "a.cfg", 100, {8: 5})
    dropped = cfgfiles.make(folder / "dropped.cfg", 100, {8: 6})
    a_before = a.read_bytes()
    original = cfgfiles.make(folder / "original.cfg", 100, {8: 6})
    running, main = opened(a)
    said, source = drag_onto(running, main, started, folder, dragsource, f"file://{dropped}")
    assert said == "copied"
    running.app.control(main, "label", str(dropped))
    end(source)
    # An edit goes into the dropped file, not into the one open before.
    save_mouse(running, main, "9")
    cfgfiles.expect(original, dropped, {8: 9}, within=10)
    assert a.read_bytes() == a_before, "a.cfg, open before the drop, was written"


def test_pipe_dropped(opened, started, folder, dragsource):
    # Taken as a local file, then refused without waiting for a writer: the
    # box says it cannot be read, and the file open before stays open.
    a = cfgfiles.make(folder / "a.cfg", 100, {8: 5})
    pipe = folder / "pipe.cfg"
    os.mkfifo(pipe)
    running, main = opened(a)
    said, _ = drag_onto(running, main, started, folder, dragsource, f"file://{pipe}")
    assert said == "copied"
    running.confirm(k.OPEN_FAILED)
    running.app.gone(k.OPEN_FAILED)
    running.app.control(main, "label", str(a))
    assert running.running()


def test_web_address_refused(opened, started, folder, dragsource):
    a = cfgfiles.make(folder / "a.cfg", 100, {8: 5})
    running, main = opened(a)
    original = cfgfiles.make(folder / "original.cfg", 100, {8: 5})
    said, source = drag_onto(running, main, started, folder, dragsource,
                             "https://example.org/game.cfg", taken=False)
    assert said == "refused"
    end(source)
    # The file open before is still the one an edit goes into.
    running.app.control(main, "label", str(a))
    save_mouse(running, main, "9")
    cfgfiles.expect(original, a, {8: 9}, within=10)
