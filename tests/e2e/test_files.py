# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Another file opened from the main window, by the open button or Ctrl+O,
saved by the save button or Ctrl+S; and what a whole run writes."""
import pathlib

import pytest

import atspi
import cfgfiles
import kelmora as k
import xwindow


def edit(running, main, box, value):
    field = running.box(main, box)
    running.type_into(main, field, value)
    running.app.until(lambda: atspi.text(field) == value, f"'{box}' to show {value}")


def type_into_dialog(running, path):
    """The path typed into the open dialog's file name box, and Return."""
    dialog = running.window(k.DIALOG)
    name_box = running.box(dialog, k.FILE_NAME)
    running.keyboard_to(dialog, name_box)
    running.type_by_key(name_box, str(path))
    running.keyboard.press("Return")
    running.app.gone(k.DIALOG)


@pytest.mark.parametrize("keys", [False, True], ids=["buttons", "ctrl+o and ctrl+s"])
def test_reopen_by_typing(opened, folder, version, keys):
    a = cfgfiles.make(folder / "a.cfg", 100, {8: 5})
    b = cfgfiles.make(folder / "b.cfg", 100, {8: 6})
    a_before = a.read_bytes()
    original = cfgfiles.make(folder / "original.cfg", 100, {8: 6})
    running, main = opened(a)
    if keys:
        running.keyboard_to(main)
        running.keyboard.press("ctrl+o")
    else:
        running.press(main, k.OPEN_BUTTON)
    type_into_dialog(running, b)
    running.app.until(lambda: running.app.titles() == [(atspi.role(main), k.MAIN_PREFIX + version)],
                      "the main window alone after reopening")
    running.app.control(main, "label", str(b))
    edit(running, main, k.MOUSE, "9")
    if keys:
        running.keyboard.press("ctrl+s")
    else:
        running.press(main, k.SAVE_BUTTON)
    cfgfiles.expect(original, b, {8: 9}, within=10)
    assert a.read_bytes() == a_before, "a.cfg, open before, was written"


def test_writes_nothing_but_the_opened_file(opened, folder, display, version):
    # A fresh home, temp folder and runtime folder, the sample file in the
    # home: after a whole run (open, save, reopen and, on X11, close) nothing
    # under any of them has changed but the file.
    home = pathlib.Path(k.Program.private_env(folder)["HOME"])
    tmp = folder / "tmp"
    tmp.mkdir()
    sample = (k.ROOT / "examples/sample.cfg").read_bytes()
    game = home / "game.cfg"
    game.write_bytes(sample)
    (folder / "original.cfg").write_bytes(sample)
    before = folder / "before"
    before.touch()
    stamp = before.stat().st_mtime_ns
    running, main = opened(game, env={"TMPDIR": str(tmp)})
    edit(running, main, k.MUSIC, "99")
    running.keyboard.press("ctrl+s")
    cfgfiles.expect(folder / "original.cfg", game, {32: 99}, within=10)
    running.keyboard.press("ctrl+o")
    running.choose(game)
    if not display.wayland:
        window = xwindow.window_of(running.pid, k.MAIN_PREFIX + version, display.x_display)
        xwindow.close(window, display.x_display)
        assert running.wait_end(what="the program to end after its window was closed") == 0
    changed = sorted(str(path) for top in (home, tmp, folder / "run")
                     for path in top.rglob("*") if path.stat().st_mtime_ns > stamp)
    assert changed == [str(game)], f"changed besides the opened file: {changed}"
