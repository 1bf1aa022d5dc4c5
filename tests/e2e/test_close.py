# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Every close request of the window is honoured, round after round, on a
machine kept busy by two spinning processes; one made while a message box or
the dialog is up is refused. The request is sent as a window manager sends
it, waiting for the server's answer before hanging up (a sender that hangs up
at once loses its message now and then on a busy machine, whatever program
the window belongs to)."""
import pytest

import cfgfiles
import kelmora as k
import xwindow

# Enough to catch in one run a fault of one in five (missed with a chance of
# about 1 %).
ROUNDS = 20

pytestmark = pytest.mark.only("x11", "the close request is the X window manager's WM_DELETE_WINDOW;"
                              " a Wayland compositor sends xdg_toplevel.close only from its own"
                              " title bar or keys, which no test can ask for")


@pytest.fixture
def busy(started, folder):
    """Two processes spinning, as a running game or a browser would."""
    for _ in range(2):
        started.start(["timeout", "600", "sh", "-c", "while :; do :; done"], folder / "spin.log")


def close_main(running, display, version):
    window = xwindow.window_of(running.pid, k.MAIN_PREFIX + version, display.x_display)
    assert window is not None, "no X window of the main window"
    xwindow.close(window, display.x_display)


def refused_while_modal(running, main, display, version, folder):
    short = cfgfiles.make(folder / "short.cfg", 10)

    def refused_open():
        running.keyboard_to(main)
        running.keyboard.press("ctrl+o")
        running.choose(short)

    for show, title, dismiss, what in (
            (refused_open, k.OPEN_FAILED, k.OK, "a message box"),
            (lambda: running.press(main, k.OPEN_BUTTON), k.DIALOG, k.DIALOG_CANCEL, "the open dialog")):
        show()
        modal = running.window(title)
        close_main(running, display, version)
        running.press(modal, dismiss)
        running.app.gone(title)
        assert running.running() and running.app.has_window(k.MAIN_PREFIX + version), \
            f"the window closed while {what} was up"


def test_close_rounds(start, folder, display, version, busy):
    game = folder / "game.cfg"
    game.write_bytes((k.ROOT / "examples/sample.cfg").read_bytes())
    lost = []
    for round_ in range(1, ROUNDS + 1):
        running = start(name=f"kelmora-{round_}")
        main = running.open_at_start(game, version)
        if round_ == 1:
            refused_while_modal(running, main, display, version, folder)
        # Ctrl+O in odd rounds, the open button in even ones.
        if round_ % 2:
            running.keyboard_to(main)
            running.keyboard.press("ctrl+o")
        else:
            running.press(main, k.OPEN_BUTTON)
        running.choose(game)
        close_main(running, display, version)
        try:
            assert running.wait_end(10) == 0, f"round {round_}: exit status after closing"
        except k.atspi.Missing:
            lost.append(round_)
            running.process.kill()
            running.process.wait()
    assert not lost, f"close requests lost in rounds {lost} of {ROUNDS}"

