# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The real program in the end-to-end runs: a desktop session's buses around
it, each start in a private home and runtime folder on the run's display, its
windows reached over AT-SPI (atspi.App), keys pressed through the display's X
server, its output kept for a failure's report."""
import os
import pathlib
import re
import shutil
import signal
import subprocess
import time

from gi.repository import Gio, GLib

import atspi
import xwindow

# The program's window titles and its buttons' captions.
MAIN_PREFIX = "KelmoraV"
CAUTION = "Kelmora"
DIALOG = "选择要打开的cfg文件！"
ALREADY_RUNNING = "凸 -_- 凸"
WARNING = "注意"
OPEN_FAILED = "程序终止"
OUT_OF_RANGE = "数值错误"
SAVE_FAILED = "未知错误！"
OK = "确定"
OPEN_BUTTON = "打开cfg文件"
SAVE_BUTTON = "保存"
RESTING_NOTICE = "本程序会直接保存，请注意备份！"
SAVED_NOTICE = "保存完毕！"
# The open dialog's file name box and its buttons.
FILE_NAME = "文件名称(N)："
DIALOG_OPEN = "打开(O)"
DIALOG_CANCEL = "取消"

# The number boxes by their accessible names, with the offsets of their bytes.
WIDTH = "分辨率 宽"
HEIGHT = "分辨率 高"
SHADOWS = "阴影0-5"
MOUSE = "鼠标1-10"
HOTKEYS = "热键1-10"
MUSIC = "音乐大小"
SOUND = "音效大小"
FX = "FX大小"
HW_CURSOR = "HW CURSOR(不建议开启)"
VBLANK = "VBlank   (不建议开启)"

ROOT = pathlib.Path(__file__).resolve().parents[2]
# What a Wayland client's protocol log says of the keyboard's coming and going.
KEYBOARD = re.compile(r"wl_keyboard[@#]\d+\.(enter|leave)\(")
# The keys of the characters a path may hold that are not named by the
# character itself, and whether Shift goes with the key.
KEYS = {"/": ("slash", False), ".": ("period", False), "-": ("minus", False),
        "_": ("minus", True), " ": ("space", False)}
A11Y_LAUNCHERS = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]


def desktop_file_name():
    """The name of the desktop file, which is the app id of every window."""
    found = sorted((ROOT / "packaging/linux").glob("*.desktop.in"))
    assert len(found) == 1, f"not one desktop file: {found}"
    return found[0].name.removesuffix(".desktop.in")


def ended(process):
    return process.poll() is not None


class Started:
    """Processes started for a test, ended (newest first) when it is over."""

    def __init__(self):
        self.processes = []

    def start(self, command, log, **options):
        with open(log, "ab") as out:
            process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
            elif process.returncode < 0 and process.returncode == -signal.SIGSTOP:
                process.send_signal(signal.SIGCONT)
        self.processes.clear()


class Session:
    """A desktop session's buses: the D-Bus session bus and the accessibility
    bus, told that an assistive technology listens (as a screen reader does),
    which turns Qt's accessibility on."""

    def __init__(self, work, display_env):
        self.work = pathlib.Path(work)
        self.started = Started()
        self.env = dict(display_env)
        self.logs = [self.work / "bus.log", self.work / "a11y.log"]

    def __enter__(self):
        launcher = next((path for path in A11Y_LAUNCHERS if os.access(path, os.X_OK)), None)
        if launcher is None:
            raise RuntimeError("no at-spi-bus-launcher (at-spi2-core) here")
        self.work.mkdir(parents=True, exist_ok=True)
        runtime = self.work / "session-run"
        runtime.mkdir(mode=0o700, exist_ok=True)
        address_file = self.work / "bus.address"
        with open(address_file, "w") as out:
            self.started.processes.append(subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=out,
                stderr=open(self.work / "bus.log", "wb"), env={**os.environ, **self.env}))
        address = atspi.wait_for(lambda: address_file.read_text().strip(), "the session bus", 20)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address.splitlines()[0]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        self.started.start([launcher, "--launch-immediately"], self.work / "a11y.log",
                           env={**os.environ, **self.env, "XDG_RUNTIME_DIR": str(runtime)})
        bus = Gio.DBusConnection.new_for_address_sync(
            self.env["DBUS_SESSION_BUS_ADDRESS"],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)

        def enabled():
            try:
                owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus", "NameHasOwner",
                                      GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                      Gio.DBusCallFlags.NONE, 2000, None)
                if not owned.unpack()[0]:
                    return False
                bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                              GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                                     GLib.Variant("b", True))),
                              None, Gio.DBusCallFlags.NONE, 2000, None)
                return True
            except GLib.Error:
                return False
        atspi.wait_for(enabled, "the accessibility bus", 20)
        return self

    def __exit__(self, *exc):
        self.started.stop()


class Keyboard:
    """Keys pressed on the display's X server, as a user's keyboard: on X11
    straight into the program's window (which is given the input focus, as a
    window manager would), on Wayland through the compositor's window, to the
    window the compositor gives the keyboard."""

    def __init__(self, display):
        self.display = display
        self.env = {**os.environ, "DISPLAY": display.x_display}

    def _xdotool(self, *words):
        subprocess.run(["xdotool", *words], env=self.env, check=True, timeout=30,
                       stdout=subprocess.DEVNULL)

    def focus_x_window(self, pid, title):
        window = atspi.wait_for(lambda: xwindow.window_of(pid, title, self.display.x_display),
                                f"the X window '{title}'")
        self._xdotool("windowfocus", "--sync", str(window))

    def press(self, *keys):
        self._xdotool("key", "--delay", "20", *keys)

    def type(self, text):
        self._xdotool("type", "--delay", "10", "--", text)

    def down(self, key):
        self._xdotool("keydown", key)

    def up(self, key):
        self._xdotool("keyup", key)

    def mouse(self, *words):
        self._xdotool(*words)


class Program:
    """One start of the program, in the folder given: its own home, runtime
    folder and output log."""

    def __init__(self, path, folder, session, display, started, env=None, args=(), cwd=None,
                 name="kelmora"):
        self.folder = pathlib.Path(folder)
        self.log = self.folder / f"{name}.log"
        self.display = display
        self.session = session
        self.keyboard = Keyboard(display)
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                      "SESSION_MANAGER", "QT_SCALE_FACTOR",
                                      "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "WAYLAND_DEBUG")}
        environment.update(session.env)
        environment.update(display.env)
        if display.wayland:
            # A Wayland client alone, with its protocol log (which tells the
            # app id it gives its windows).
            environment.pop("DISPLAY", None)
            environment["WAYLAND_DEBUG"] = "1"
        environment.update(env or {})
        self.env = {key: value for key, value in environment.items() if value is not None}
        self.process = started.start([str(path), *args], self.log, env=self.env,
                                     cwd=str(cwd or self.folder))
        self.pid = self.process.pid
        self.app = atspi.App(self.pid, lambda: ended(self.process))

    @staticmethod
    def private_env(folder):
        """A private home and runtime folder under the folder."""
        folder = pathlib.Path(folder)
        home = folder / "home"
        runtime = folder / "run"
        home.mkdir(parents=True, exist_ok=True)
        runtime.mkdir(mode=0o700, exist_ok=True)
        return {"HOME": str(home), "XDG_RUNTIME_DIR": str(runtime),
                "XDG_CONFIG_HOME": str(home / ".config"), "XDG_CACHE_HOME": str(home / ".cache"),
                "XDG_DATA_HOME": str(home / ".local/share")}

    def running(self):
        return not ended(self.process)

    def wait_end(self, seconds=10, what="the program to end"):
        atspi.wait_for(lambda: ended(self.process), what, seconds, self.app.shown)
        return self.process.returncode

    # --- windows and controls -----------------------------------------------
    def window(self, title, **options):
        return self.app.window(title, **options)

    def main_window(self, version):
        return self.app.window(MAIN_PREFIX + version, roles=("filler", "frame", "window"))

    def button(self, window, caption):
        return self.app.control(window, "push button", caption)

    def box(self, window, accessible_name):
        return self.app.control(window, "text", accessible_name)

    def check_box(self, window, caption):
        return self.app.control(window, "check box", caption)

    def press(self, window, caption):
        atspi.act(self.button(window, caption), "Press")

    def confirm(self, title, **options):
        """Confirms the message box of that title with its button."""
        box = self.window(title, **options)
        self.press(box, OK)
        return box

    def choose(self, path):
        """In the open dialog: the path put into its file name box, its open
        button pressed; waits until the dialog is gone."""
        dialog = self.window(DIALOG)
        atspi.set_text(self.box(dialog, FILE_NAME), str(path))
        opener = self.button(dialog, DIALOG_OPEN)
        self.app.until(lambda: atspi.has_state(opener, atspi.Atspi.StateType.ENABLED),
                       "the dialog's open button to be enabled")
        atspi.act(opener, "Press")
        self.app.gone(DIALOG)

    def open_at_start(self, path, version):
        """A start's way to its main window: the caution confirmed, the file
        chosen in the dialog."""
        self.confirm(CAUTION, seconds=30)
        self.choose(path)
        return self.main_window(version)

    # --- the keyboard -------------------------------------------------------
    def keyboard_to(self, window, control=None):
        """Gives the keyboard to the window (and the control's focus to the
        control) and waits until the program says they have it."""
        if not self.display.wayland:
            self.keyboard.focus_x_window(self.pid, atspi.name(window))
        self.app.until(lambda: atspi.has_state(window, atspi.Atspi.StateType.ACTIVE),
                       f"the window '{atspi.name(window)}' to have the keyboard")
        if self.display.wayland:
            self.app.until(self.has_keyboard, "the compositor to give the program the keyboard")
        if control is not None:
            atspi.act(control, "SetFocus")
            self.app.until(lambda: atspi.focused(control),
                           f"the focus on '{atspi.name(control)}'")

    def type_into(self, window, box, value):
        """Types the value over the box's text: the keys typing is about."""
        self.keyboard_to(window, box)
        self.keyboard.press("ctrl+a")
        self.app.until(lambda: atspi.selected_text(box) == atspi.text(box),
                       f"the text of '{atspi.name(box)}' selected")
        self.keyboard.type(value)

    def type_by_key(self, box, text):
        """Types the text into the box (which has the keyboard) as a person
        does: one key at a time, each waited on until the box shows it, Shift
        held down until then.

        Typed as fast as xdotool types (10 ms a key), mutter 48 nested on
        X11 loses keys and Shift while the box's completer list is up (10
        tries of 10): it sends the keys to the list's surface in bunches,
        once a frame, up to 23 ms late, but Shift's coming and going
        (wl_keyboard.modifiers) at once, so a Shift pressed and let go within
        that time comes before its key ('_' arrives as '-'); when the list
        closes, the keys still waiting are dropped (the keyboard's enter on
        the dialog lists them as held, not typed), and when Shift is one of
        them, mutter goes on reporting Shift held (a later Ctrl+O arrives
        as Ctrl+Shift+O). At 80 or 100 ms a key (6 tries each), or a key at a
        time, nothing is lost."""
        typed = atspi.text(box)
        for char in text:
            if char in KEYS:
                key, shift = KEYS[char]
            elif char.isascii() and char.isalnum():
                key, shift = char.lower(), char.isupper()
            else:
                key, shift = None, False
            if shift:
                self.keyboard.down("shift")
            if key is None:
                self.keyboard.type(char)  # the keys xdotool finds for it
            else:
                self.keyboard.press(key)
            typed += char
            try:
                self.app.until(lambda: atspi.text(box) == typed,
                               f"'{atspi.name(box)}' to show {typed!r} after the key {char!r}")
            finally:
                if shift:
                    self.keyboard.up("shift")

    def app_ids(self):
        """The app ids the program gave its windows (its protocol log)."""
        return re.findall(r'xdg_toplevel[@#]\d+\.set_app_id\("([^"]*)"\)',
                          self.log.read_text(errors="replace"))

    def has_keyboard(self):
        """Whether the compositor last told the program that the keyboard
        came, not that it left (its protocol log): a window can be active
        a little before the keys go to it."""
        told = KEYBOARD.findall(self.log.read_text(errors="replace"))
        return bool(told) and told[-1] == "enter"


def copy_program(program, folder):
    """A copy of the program in a folder of its own: a folder that brings its
    own Qt (the portable one, with qt.conf) moves as a whole."""
    program = pathlib.Path(program)
    folder = pathlib.Path(folder)
    if (program.parent / "qt.conf").exists():
        shutil.copytree(program.parent, folder, symlinks=True, dirs_exist_ok=True)
        return folder / program.name
    folder.mkdir(parents=True, exist_ok=True)
    shutil.copy2(program, folder / "kelmora")
    return folder / "kelmora"


def now():
    return time.monotonic()
