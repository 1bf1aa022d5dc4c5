# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The displays themselves (displays.py), with the simplest clients: each
starts, offers a client what it needs (an X server that answers; a Wayland
compositor with a seat, whose window on its X server has the keyboard), and
leaves nothing behind; one that does not start says why, with its log."""
import pathlib
import subprocess

import pytest

import displays


def skip_unless_available(display) -> None:
    why = display.unavailable()
    if why:
        pytest.skip(f"{display.name}: {why}")


def running_in(groups: list[int]) -> list[str]:
    """The processes still running (not ended, as a zombie has) in those
    process groups."""
    found = []
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            text = stat.read_text()
        except OSError:
            continue
        # pid (command) state ppid pgrp ...
        command_end = text.rindex(")")
        state, _, group = text[command_end + 2:].split()[:3]
        if int(group) in groups and state != "Z":
            found.append(text[:command_end + 1])
    return found


def x_answers(x_display: str) -> bool:
    return subprocess.run(["xdpyinfo", "-display", x_display], capture_output=True,
                          timeout=10, check=False).returncode == 0


def x_focus(x_display: str) -> str:
    return subprocess.run(["xdotool", "getwindowfocus"], env={"DISPLAY": x_display},
                          capture_output=True, text=True, timeout=10, check=True).stdout.strip()


def x_window_size(x_display: str, window: str) -> tuple[int, int]:
    shown = subprocess.run(["xwininfo", "-display", x_display, "-id", window],
                           capture_output=True, text=True, timeout=10, check=True).stdout
    fields = dict(line.strip().split(": ", 1) for line in shown.splitlines() if ": " in line)
    return int(fields["Width"]), int(fields["Height"])


@pytest.mark.parametrize("display", displays.DISPLAYS, ids=lambda display: display.name)
def test_a_client_reaches_the_display(display, tmp_path):
    skip_unless_available(display)
    with display(tmp_path) as shown:
        assert x_answers(shown.x_display)
        if shown.wayland:
            assert "DISPLAY" not in shown.env
            assert shown.env["QT_QPA_PLATFORM"] == "wayland"
            offered = displays.wayland_globals(shown.env["WAYLAND_DISPLAY"])
            assert {"wl_compositor", "wl_seat", "xdg_wm_base"} <= set(offered)
            assert x_focus(shown.x_display) == shown.x_window
        else:
            assert shown.env["DISPLAY"] == shown.x_display
            assert shown.env["QT_QPA_PLATFORM"] == "xcb"
        assert all(log.exists() for log in shown.logs)
        runtime = pathlib.Path(shown.env["XDG_RUNTIME_DIR"])
        assert runtime.stat().st_mode & 0o077 == 0
        assert len(running_in(shown.process_groups)) >= len(shown.logs)
    assert running_in(shown.process_groups) == []
    if shown.wayland:
        with pytest.raises(OSError):
            displays.wayland_globals(shown.env["WAYLAND_DISPLAY"], timeout=2)


@pytest.mark.parametrize("display, scale",
                         [(displays.KWin.at(scale), scale) for scale in displays.KWin.SCALES],
                         ids=[f"kwin-{round(scale * 100)}" for scale in displays.KWin.SCALES])
def test_kwin_shows_its_desktop_at_the_scale(display, scale, tmp_path):
    skip_unless_available(display)
    assert display.name == "kwin" and display.label == f"kwin-{round(scale * 100)}"
    pixels = (round(1280 * scale), round(900 * scale))
    with display(tmp_path) as kwin:
        assert x_window_size(kwin.x_display, kwin.x_window) == pixels
        # Its clients are told the same: the window's pixels show 1280x900 of
        # KWin's units.
        assert displays.told_units(kwin.env["WAYLAND_DISPLAY"]) == (*pixels, 1280, 900)


class NoCompositor(displays.Weston):
    def _command(self):
        return ["sh", "-c", "echo no compositor here; exit 3"]


@pytest.mark.parametrize("display, folder, says", [
    (NoCompositor, "work", r"(?s)status 3.*no compositor here"),
    (displays.Weston, "w" * 110, r"too long for a Unix socket"),
], ids=["compositor ends", "socket path too long"])
def test_a_display_that_does_not_start_says_why(display, folder, says, tmp_path):
    skip_unless_available(displays.Weston)
    broken = display(tmp_path / folder)
    with pytest.raises(displays.DisplayError, match=says):
        with broken:
            pytest.fail(f"started: {broken.env}")
    # Its X server, started first, has ended too.
    assert broken.x_display and running_in(broken.process_groups) == []


@pytest.mark.parametrize("display, needs", [
    (displays.X11, "Xvfb xdotool"),
    (displays.Weston, "Xvfb xdotool xwininfo weston"),
    (displays.KWin, "Xvfb xdotool xwininfo kwin_wayland dbus-daemon"),
    (displays.Mutter, "Xvfb xdotool xwininfo mutter dbus-daemon"),
], ids=["x11", "weston", "kwin", "mutter"])
def test_a_display_without_its_programs_names_them(display, needs, tmp_path, monkeypatch):
    monkeypatch.setenv("PATH", str(tmp_path))
    assert display.unavailable() == f"missing: {needs}"
