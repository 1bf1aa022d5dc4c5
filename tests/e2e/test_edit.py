# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The main window: its boxes and switches edited, the file saved byte for
byte, the refusals of a save, and the keyboard's way through the window."""
import subprocess

import pytest

import atspi
import cfgfiles
import displays
import kelmora as k
import places
import xwindow

# A file whose every field differs from the sample's.
FIELDS = {(16, 2): 1920, (20, 2): 1080, 4: 3, 8: 5, 12: 10, 26: 0, 27: 0, 32: 200, 36: 100, 40: 50}


def test_edit_and_save(opened, folder, display, version, wm_class):
    game = cfgfiles.make(folder / "game.cfg", 200, FIELDS)
    original = cfgfiles.make(folder / "original.cfg", 200, FIELDS)
    running, main = opened(game)
    assert atspi.size(main) == (319, 377)
    if display.name == "kwin":
        # The program was given KWin's scale.
        assert places.units(running.log) == display.scale
    if display.wayland:
        ids = running.app_ids()
        # The caution box, the dialog and the main window at least.
        assert len(ids) >= 3 and set(ids) == {k.desktop_file_name()}, f"app ids {ids}"
    else:
        window = xwindow.window_of(running.pid, atspi.name(main), display.x_display)
        # WM_CLASS(STRING) = "instance", "class"
        assert xwindow.wm_class(window, display.x_display).endswith(f', "{wm_class}"')

    for box, value in ((k.WIDTH, "1024"), (k.HEIGHT, "768"), (k.MUSIC, "300")):
        field = running.box(main, box)
        running.type_into(main, field, value)
        running.app.until(lambda: atspi.text(field) == value, f"'{box}' to show {value}")
    notice = running.app.control(main, "label", k.RESTING_NOTICE)
    running.press(main, k.SAVE_BUTTON)
    # 1024 = 00 04, 768 = 00 03, 300 keeps its low byte 44.
    cfgfiles.expect(original, game, {16: 0, 17: 4, 20: 0, 21: 3, 32: 44}, within=10)
    running.app.until(lambda: atspi.name(notice) == k.SAVED_NOTICE, "the notice that it saved")
    assert running.app.titles() == [(atspi.role(main), k.MAIN_PREFIX + version)]


def test_typing_limits(opened, folder):
    # Each box takes as many characters as its values have at the most; the
    # keys past the limit are dropped, and what stays is saved.
    game = cfgfiles.make(folder / "game.cfg", 200, FIELDS)
    original = cfgfiles.make(folder / "original.cfg", 200, FIELDS)
    running, main = opened(game)
    cases = [(k.SHADOWS, "5999", "5", {4: 5}), (k.MOUSE, "1099", "10", {8: 10}),
             (k.MUSIC, "2551", "255", {32: 255})]
    for box, typed, kept, _ in cases:
        field = running.box(main, box)
        running.type_into(main, field, typed)
        running.app.until(lambda: atspi.text(field) == kept, f"'{box}' to show {kept}")
    running.press(main, k.SAVE_BUTTON)
    changes = {offset: value for *_, bytes_ in cases for offset, value in bytes_.items()}
    cfgfiles.expect(original, game, changes, within=10)


def test_out_of_range_not_saved(opened, folder):
    game = cfgfiles.make(folder / "game.cfg", 80, {8: 5})
    original = cfgfiles.make(folder / "original.cfg", 80, {8: 5})
    running, main = opened(game)
    mouse = running.box(main, k.MOUSE)
    running.type_into(main, mouse, "-1")
    running.app.until(lambda: atspi.text(mouse) == "-1", "the mouse box to show -1")
    running.press(main, k.SAVE_BUTTON)
    running.confirm(k.OUT_OF_RANGE)
    assert game.read_bytes() == original.read_bytes(), "saved although a value was out of range"
    # The refused box has the focus with its text selected: a value typed
    # over it saves.
    running.app.gone(k.OUT_OF_RANGE)
    running.keyboard_to(main)
    running.app.until(lambda: atspi.focused(mouse) and atspi.selected_text(mouse) == "-1",
                      "the refused box to have the focus with its text selected")
    running.keyboard.press("7")
    running.app.until(lambda: atspi.text(mouse) == "7", "the mouse box to show 7")
    running.press(main, k.SAVE_BUTTON)
    cfgfiles.expect(original, game, {8: 7}, within=10)


@pytest.mark.parametrize("how", ["Toggle", "space"])
def test_hardware_cursor_warns(opened, folder, how):
    # Switched on, by the switch's action or by Space with the focus on it,
    # the hardware cursor warns; once confirmed it is on, and saved.
    game = cfgfiles.make(folder / "game.cfg", 60, {26: 0, 27: 0})
    original = cfgfiles.make(folder / "original.cfg", 60, {26: 0, 27: 0})
    running, main = opened(game)
    switch = running.check_box(main, k.HW_CURSOR)
    if how == "space":
        running.keyboard_to(main, switch)
        running.keyboard.press("space")
    else:
        atspi.act(switch, how)
    running.confirm(k.WARNING)
    running.app.until(lambda: atspi.checked(switch), "the hardware cursor to be on")
    running.app.gone(k.WARNING)
    running.press(main, k.SAVE_BUTTON)
    cfgfiles.expect(original, game, {26: 1}, within=10)


def test_save_failure(opened, folder):
    game = cfgfiles.make(folder / "game.cfg", 60)
    running, main = opened(game)
    # The file turns into a folder behind the program's back.
    game.unlink()
    game.mkdir()
    running.press(main, k.SAVE_BUTTON)
    running.confirm(k.SAVE_FAILED)
    running.app.gone(k.SAVE_FAILED)
    assert running.running(), "the program ended after the failed save"
    assert game.is_dir(), "the folder was replaced"


@pytest.mark.only("x11", "the clipboard is offered by xclip, an X client; no Wayland clipboard tool"
                  " is installed here")
def test_full_width_digits_pasted(opened, folder, started, display):
    # What a Chinese input method in full-width mode types, pasted from
    # another program: the box takes the digits as the ASCII ones, and
    # full-width letters still store 0.
    game = cfgfiles.make(folder / "game.cfg", 60, {32: 200})
    original = cfgfiles.make(folder / "original.cfg", 60, {32: 200})
    running, main = opened(game)
    music = running.box(main, k.MUSIC)
    env = {**running.env, "DISPLAY": display.x_display}
    for pasted, shown, stored in (("ａｂｃ", "abc", 0), ("１００", "100", 100)):
        # xclip owns the clipboard until the next offer takes it.
        (folder / "pasted.txt").write_text(pasted)
        started.start(["xclip", "-quiet", "-selection", "clipboard", "-i", "pasted.txt"],
                      folder / "xclip.log", env=env)
        atspi.wait_for(lambda: subprocess.run(["xclip", "-o", "-selection", "clipboard"],
                                              capture_output=True, env=env, timeout=10)
                       .stdout.decode() == pasted, f"the clipboard to offer {pasted}", 10)
        running.keyboard_to(main, music)
        running.keyboard.press("ctrl+a", "ctrl+v")
        running.app.until(lambda: atspi.text(music) == shown, f"the music box to show {shown}")
        running.press(main, k.SAVE_BUTTON)
        cfgfiles.expect(original, game, {32: stored}, within=10)


# The controls Tab visits from the open button, by their accessible names
# (the status line has none: its text stands for it), and back.
TAB_ORDER = [k.SAVE_BUTTON, k.WIDTH, k.HEIGHT, k.SHADOWS, k.MOUSE, k.HOTKEYS, k.MUSIC, k.SOUND,
             k.FX, "音乐开关", "音效开关", "FX开关", k.VBLANK, k.HW_CURSOR, "画面抖动", "缩略地图",
             "Kelmora 设置编辑器 · 问题反馈请到项目主页提交", k.OPEN_BUTTON]


def control_label(node):
    return atspi.name(node) or (atspi.text(node) if node.get_text_iface() else "")


def test_tab_order(opened, folder):
    running, main = opened(cfgfiles.make(folder / "game.cfg", 60))
    here = running.button(main, k.OPEN_BUTTON)
    running.keyboard_to(main, here)
    met = []

    def step(key):
        nonlocal here
        before = here.path
        running.keyboard.press(key)
        here = running.app.until(lambda: (node := running.app.focus(main)).path != before and node,
                                 f"the focus to move on from '{control_label(here)}' with {key}"
                                 f" (met so far: {met})")
        met.append(control_label(here))

    def expect(expected):
        for i, (name, wanted) in enumerate(zip(met, expected)):
            assert name == wanted, f"step {i + 1} met '{name}', not '{wanted}' (met: {met})"
        assert len(met) == len(expected)

    for _ in TAB_ORDER:
        step("Tab")
    expect(TAB_ORDER)
    met.clear()
    step("shift+Tab")
    step("shift+Tab")
    expect(TAB_ORDER[-2:-4:-1])


@pytest.mark.only("kwin", "the scales are KWin's; the run's own KWin shows its desktop at 125 %")
@pytest.mark.parametrize("scale", [1.0, 1.5, 2.0], ids=lambda scale: f"{round(scale * 100)} %")
def test_at_each_kwin_scale(program, folder, session, started, tmp_path_factory, version, scale):
    # Opened, shown at its size, edited and saved on KWin at each scale a
    # player's Plasma desktop offers.
    game = cfgfiles.make(folder / "game.cfg", 60, {8: 5})
    original = cfgfiles.make(folder / "original.cfg", 60, {8: 5})
    with displays.KWin.at(scale)(tmp_path_factory.mktemp("kwin")) as shown:
        running = k.Program(program, folder, session, shown, started,
                            env=k.Program.private_env(folder))
        main = running.open_at_start(game, version)
        assert places.units(running.log) == scale
        assert atspi.size(main) == (319, 377)
        mouse = running.box(main, k.MOUSE)
        running.type_into(main, mouse, "7")
        running.app.until(lambda: atspi.text(mouse) == "7", "the mouse box to show 7")
        running.press(main, k.SAVE_BUTTON)
        cfgfiles.expect(original, game, {8: 7}, within=10)
        started.stop()
