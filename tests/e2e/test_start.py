# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""A start's way to the main window, or out: the caution box, the open
dialog, a refused file, the warnings of a file's switches, a second copy."""
import os
import pathlib
import signal
import subprocess

import pytest

import atspi
import cfgfiles
import kelmora as k


def test_cancel_at_start(start):
    running = start()
    running.confirm(k.CAUTION, seconds=30)
    dialog = running.window(k.DIALOG)
    running.press(dialog, k.DIALOG_CANCEL)
    # While it ends, no window but the dialog may show.
    shown = set()

    def ended():
        shown.update(title for title in running.app.titles() if title != ("dialog", k.DIALOG))
        return not running.running()
    atspi.wait_for(ended, "the program to end after cancelling", 10)
    assert running.process.returncode == 0
    assert not shown, f"shown after cancelling: {shown}"


def test_short_file_refused(start, folder, version):
    # Shorter than the smallest settings file: the box says so, no main
    # window shows, and the program ends once the box is confirmed.
    short = cfgfiles.make(folder / "short.cfg", 49)
    running = start()
    running.confirm(k.CAUTION, seconds=30)
    running.choose(short)
    box = running.window(k.OPEN_FAILED)
    assert not running.app.has_window(k.MAIN_PREFIX + version)
    running.press(box, k.OK)
    assert running.wait_end() == 0


def test_warnings_on_open(start, folder, version):
    # Two risky switches set in the file: a warning for each, one after the
    # other, before the main window; opening writes nothing.
    risky = cfgfiles.make(folder / "risky.cfg", 100, {26: 1, 27: 1})
    original = risky.read_bytes()
    running = start()
    running.confirm(k.CAUTION, seconds=30)
    running.choose(risky)
    first = running.confirm(k.WARNING)
    second = running.window(k.WARNING, besides=first)
    assert not running.app.has_window(k.MAIN_PREFIX + version), \
        "the main window showed before the second warning"
    running.press(second, k.OK)
    running.main_window(version)
    assert not running.app.has_window(k.WARNING), "a third warning"
    assert risky.read_bytes() == original, "opening changed the file"


def test_dialog_starts_in_the_program_folder(start, folder, program, version):
    # A copy of the program in a folder of its own, next to a settings file;
    # started from elsewhere, the bare file name finds that file.
    copy = k.copy_program(program, folder / "bin")
    cfgfiles.make(folder / "bin/beside.cfg", 60)
    (folder / "elsewhere").mkdir()
    running = start(path=copy, cwd=folder / "elsewhere")
    running.confirm(k.CAUTION, seconds=30)
    dialog = running.window(k.DIALOG)
    running.app.control(dialog, "combo box", str(copy.parent))
    running.choose("beside.cfg")
    running.main_window(version)


def guard_names():
    with open("/proc/net/unix") as table:
        return [line.split()[-1] for line in table if line.split()[-1].startswith("@Kelmora-")]


def start_second_copy(start, folder, log):
    """Another copy of the same user, from another environment: no runtime
    folder, another home, as under su or from a launcher that cleans it."""
    home = folder / "elsewhere" / "home"
    home.mkdir(parents=True, exist_ok=True)
    return start(env={"XDG_RUNTIME_DIR": None, "HOME": str(home),
                      "XDG_CACHE_HOME": str(home / ".cache"),
                      "XDG_CONFIG_HOME": str(home / ".config"),
                      "XDG_DATA_HOME": str(home / ".local/share")}, name=log)


def test_second_copy(opened, start, folder, display, version):
    # The second copy shows the box that says a copy runs, never the open
    # dialog, and ends once the box is confirmed; the first runs on.
    game = cfgfiles.make(folder / "game.cfg", 100, {(16, 2): 800, (20, 2): 600})
    first, main = opened(game)
    assert f"@Kelmora-{os.getuid()}-0" in guard_names(), "the first copy holds no guard name"
    second = start_second_copy(start, folder, "second")
    second.confirm(k.CAUTION, seconds=30)
    box = second.window(k.ALREADY_RUNNING)
    assert not second.app.has_window(k.DIALOG), "the second copy shows the open dialog"
    if display.wayland:
        assert second.app_ids() and set(second.app_ids()) == {k.desktop_file_name()}, \
            f"the second copy's windows have the app ids {second.app_ids()}"
    second.press(box, k.OK)
    assert second.wait_end() == 0
    assert first.running(), "the first copy ended"
    assert first.main_window(version).path == main.path, "the first copy's window is gone"


def test_second_copy_ends_every_time(opened, start, folder):
    # Round after round, a second copy whose last window is its box ends each
    # time that box is confirmed (a hang in the toolkit's teardown of the
    # display connection would keep it running, now and then, for ever).
    opened(cfgfiles.make(folder / "game.cfg", 100))
    for round_ in range(1, 21):
        second = start_second_copy(start, folder, f"second-{round_}")
        second.confirm(k.CAUTION, seconds=30)
        second.confirm(k.ALREADY_RUNNING)
        assert second.wait_end(what=f"round {round_}: the second copy to end after its box") == 0


def test_without_a_display(program, folder):
    # No X server, no Wayland compositor: one line on the errors saying a
    # desktop session is needed, nothing on the output, a failure status.
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(k.Program.private_env(folder))
    done = subprocess.run([str(program)], capture_output=True, text=True, timeout=30, env=env)
    assert 0 < done.returncode < 128, f"exit status {done.returncode} without a display"
    assert done.stdout == ""
    assert len(done.stderr.splitlines()) == 1, done.stderr
    assert "desktop session" in done.stderr


def bindfs_usable():
    return subprocess.run(["which", "bindfs"], capture_output=True).returncode == 0 and \
        os.access("/dev/fuse", os.R_OK | os.W_OK)


@pytest.mark.skipif(not bindfs_usable(), reason="needs bindfs and a /dev/fuse it may open")
def test_a_share_that_does_not_answer(start, folder, started):
    # A Steam library on a network share whose server no longer answers
    # (a bindfs mount whose daemon is stopped): the dialog still comes, by
    # the search's time limit, and the program ends at once when it is
    # cancelled, with the search still waiting on the share.
    served = folder / "served/lib/steamapps/compatdata/7/pfx/drive_c"
    served.mkdir(parents=True)
    share = folder / "share"
    share.mkdir()
    private = k.Program.private_env(folder)
    steam = pathlib.Path(private["HOME"]) / ".local/share/Steam/steamapps"
    steam.mkdir(parents=True)
    (steam / "libraryfolders.vdf").write_text(
        f'"libraryfolders" {{ "0" {{ "path" "{share}/lib" }} }}\n')
    daemon = subprocess.Popen(["bindfs", "-f", str(folder / "served"), str(share)])
    try:
        atspi.wait_for(lambda: (share / "lib").is_dir(), "bindfs to mount", 10)
        daemon.send_signal(signal.SIGSTOP)
        running = start()
        running.confirm(k.CAUTION, seconds=30)
        dialog = running.window(k.DIALOG, seconds=5)
        running.press(dialog, k.DIALOG_CANCEL)
        assert running.wait_end(5, "the program to end after cancelling") == 0
    finally:
        daemon.send_signal(signal.SIGCONT)
        subprocess.run(["umount", str(share)], capture_output=True)
        daemon.terminate()
        daemon.wait(10)
