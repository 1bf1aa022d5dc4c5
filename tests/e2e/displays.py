# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The displays the end-to-end runs show the real program on: a private Xvfb
alone (X11), and the Wayland compositors weston, KWin and mutter, each nested
in a private Xvfb of its own, which gives the compositor a seat (a keyboard and
a pointer) that xdotool drives from outside.

Every display is a context manager:

    with Weston(work) as display:
        subprocess.run(client, env={**base, **display.env})

work is a private folder for the display's runtime folder and logs; on leaving
the block everything the display started has ended. unavailable() says by name
why a display cannot run here (a missing program, no nested mode with a seat),
or None. A display's env is what a client needs and no more: a Wayland
display's env has no DISPLAY, so that a client started with it (and without
the caller's own DISPLAY) can only be a Wayland client. Its
XDG_CURRENT_DESKTOP is the desktop the compositor stands for (KDE, GNOME), or
empty, which the toolkit takes as none. x_display names the X server where
xdotool acts, x_window (or None on X11 alone) the compositor's window there,
which holds the X server's keyboard focus once the display is ready. name is
the display's kind ("x11", "weston", "kwin", "mutter"), label the same with
KWin's scale where it is not the usual one (KWin.at).
"""
from __future__ import annotations

import ctypes
import functools
import json
import os
import pathlib
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent

# How long a display may take to start, and its processes to end once asked.
START_SECONDS = 30
STOP_SECONDS = 10


class DisplayError(RuntimeError):
    """A display that did not start; the message carries its logs."""


def _missing(*programs: str) -> str | None:
    absent = [program for program in programs if shutil.which(program) is None]
    return f"missing: {' '.join(absent)}" if absent else None


def _log_text(logs: list[pathlib.Path]) -> str:
    parts = []
    for log in logs:
        text = log.read_text(errors="replace") if log.exists() else "(not written)\n"
        parts.append(f"--- {log.name}:\n{text}")
    return "".join(parts)


class _Processes:
    """Processes started in sessions of their own, ended as whole groups: a
    compositor's helpers (its session bus, a launcher's children) end with
    it."""

    def __init__(self) -> None:
        self._started: list[subprocess.Popen] = []

    def start(self, argv: list[str], log: pathlib.Path, env: dict[str, str],
              pass_fds: tuple[int, ...] = ()) -> subprocess.Popen:
        with open(log, "wb") as out:
            process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT, env=env, pass_fds=pass_fds,
                                       start_new_session=True, preexec_fn=_end_with_parent)
        self._started.append(process)
        return process

    @property
    def groups(self) -> list[int]:
        return [process.pid for process in self._started]

    def stop(self) -> None:
        # The last started first: a compositor before the X server it is shown on.
        for process in reversed(self._started):
            _end_group(process)


def _end_with_parent() -> None:
    """In a started program before it runs: it is ended should the test end
    without stopping it (killed at its time limit)."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def _end_group(process: subprocess.Popen) -> None:
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            pass
        try:
            process.wait(STOP_SECONDS)
        except subprocess.TimeoutExpired:
            continue
        # The leader is gone; what it left in its group goes too.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        return
    raise DisplayError(f"process {process.pid} ({process.args[0]}) did not end")


def _wait_until(deadline: float, ready, process: subprocess.Popen, what: str) -> None:
    """Waits until ready() is true, failing once the process has ended or the
    deadline has passed."""
    while not ready():
        if process.poll() is not None:
            raise DisplayError(f"{what}: ended with status {process.returncode}")
        if time.monotonic() > deadline:
            raise DisplayError(f"{what}: not ready after {START_SECONDS} s")
        time.sleep(0.05)


def _base_env(runtime: pathlib.Path) -> dict[str, str]:
    """The environment a display's own processes start with: the caller's,
    without anything that would lead them to another display or bus."""
    env = {
        name: value
        for name, value in os.environ.items()
        if name not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XAUTHORITY",
                        "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "XDG_SESSION_TYPE",
                        "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORM", "WAYLAND_DEBUG")
    }
    env["XDG_RUNTIME_DIR"] = str(runtime)
    return env


def _string(text: str) -> bytes:
    """A string as the Wayland wire carries it: its length with the NUL, the
    bytes and the NUL, padded to whole words."""
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def _messages(connection: socket.socket, deadline: float):
    """The compositor's messages on the connection, as (sender, opcode,
    body), until the caller stops asking; OSError when it does not answer by
    the deadline, hangs up or reports an error."""
    data = b""
    while True:
        while len(data) >= 8:
            sender, word = struct.unpack_from("<II", data)
            size, opcode = word >> 16, word & 0xFFFF
            if size < 8:
                raise OSError(f"a Wayland message of {size} bytes")
            if len(data) < size:
                break
            body, data = data[8:size], data[size:]
            if sender == 1 and opcode == 0:
                raise OSError(f"the compositor reports an error: {body!r}")
            yield sender, opcode, body
        left = deadline - time.monotonic()
        if left <= 0:
            raise OSError("the compositor did not answer")
        connection.settimeout(left)
        chunk = connection.recv(4096)
        if not chunk:
            raise OSError("the compositor hung up")
        data += chunk


def _request(sender: int, opcode: int, body: bytes = b"") -> bytes:
    return struct.pack("<II", sender, (8 + len(body)) << 16 | opcode) + body


def wayland_globals(path: pathlib.Path | str, timeout: float = 5.0) -> list[str]:
    """The interfaces a Wayland compositor offers on the socket at path, as it
    tells a client that connects, asks for its registry and waits for the
    answer to one sync (a round trip). Raises OSError when the socket does not
    accept or the compositor does not answer in time."""
    return [interface for _, interface, _ in _globals(path, timeout)[1]]


def _globals(path, timeout: float):
    """A connection to the compositor at path, and the globals its registry
    (object 2) offers, as (name, interface, version)."""
    deadline = time.monotonic() + timeout
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        connection.settimeout(timeout)
        connection.connect(str(path))
        # wl_display (object 1): get_registry(new id 2), then sync(new id 3).
        connection.sendall(_request(1, 1, struct.pack("<I", 2)) +
                           _request(1, 0, struct.pack("<I", 3)))
        offered = []
        for sender, opcode, body in _messages(connection, deadline):
            if sender == 2 and opcode == 0:
                # wl_registry.global(name, interface, version)
                name, length = struct.unpack_from("<II", body)
                (version,) = struct.unpack_from("<I", body, 8 + length + (-length % 4))
                offered.append((name, body[8:8 + length - 1].decode(), version))
            if sender == 3 and opcode == 0:
                return connection, offered
    except BaseException:
        connection.close()
        raise
    raise AssertionError("not reached")


def told_units(path: pathlib.Path | str, timeout: float = 5.0) -> tuple[int, int, int, int]:
    """What the compositor at path tells a client of its first output: the
    width and height of its current mode in pixels (wl_output.mode), then
    its width and height in the compositor's units (xdg-output's
    logical_size). The pixels over the units are the scale its clients are
    shown at. Raises OSError as wayland_globals does, or when it offers no
    output or no xdg-output."""
    deadline = time.monotonic() + timeout
    connection, offered = _globals(path, timeout)
    with connection:
        found = {interface: (name, version) for name, interface, version in reversed(offered)}
        if "wl_output" not in found or "zxdg_output_manager_v1" not in found:
            raise OSError(f"no output or no xdg-output among {sorted(found)}")

        def bind(interface: str, version: int, new_id: int) -> bytes:
            name, offered_version = found[interface]
            return _request(2, 0, struct.pack("<I", name) + _string(interface) +
                            struct.pack("<II", min(version, offered_version), new_id))

        # Output 4, its xdg-output manager 5, the output's xdg-output 6 (the
        # manager's get_xdg_output), then sync(new id 7).
        connection.sendall(bind("wl_output", 2, 4) + bind("zxdg_output_manager_v1", 2, 5) +
                           _request(5, 1, struct.pack("<II", 6, 4)) +
                           _request(1, 0, struct.pack("<I", 7)))
        mode = logical = None
        for sender, opcode, body in _messages(connection, deadline):
            # wl_output.mode(flags, width, height, refresh), the current one
            if sender == 4 and opcode == 1 and struct.unpack_from("<I", body)[0] & 1:
                mode = struct.unpack_from("<ii", body, 4)
            # zxdg_output_v1.logical_size(width, height)
            if sender == 6 and opcode == 1:
                logical = struct.unpack_from("<ii", body)
            if sender == 7 and opcode == 0:
                break
    if mode is None or logical is None:
        raise OSError(f"the output told its mode {mode} and its size in units {logical}")
    return (*mode, *logical)


def _xdotool(x_display: str, *args: str) -> subprocess.CompletedProcess:
    env = {**os.environ, "DISPLAY": x_display}
    env.pop("WAYLAND_DISPLAY", None)
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                          timeout=10, check=False)


def _top_window(x_display: str) -> str | None:
    """The first window shown on the X server's root, as a decimal id, or
    None: with no window manager, a nested compositor's own window."""
    tree = subprocess.run(["xwininfo", "-display", x_display, "-root", "-children"],
                          capture_output=True, text=True, timeout=10, check=False).stdout
    children = re.findall(r"^\s+(0x[0-9a-f]+) .*\s\d+x\d+\+-?\d+\+-?\d+", tree, re.MULTILINE)
    return str(int(children[0], 16)) if children else None


class X11:
    """A private Xvfb, nothing else: no window manager, so a window keeps the
    focus it is given."""

    name = "x11"
    # The display as a test's name shows it (KWin's tells its scale).
    label = "x11"
    wayland = False
    # The X screen; a compositor nested in it takes it all.
    width, height = 1024, 768

    def __init__(self, work: pathlib.Path) -> None:
        self.work = pathlib.Path(work)
        self.runtime = self.work / "run"
        self.logs: list[pathlib.Path] = []
        self.env: dict[str, str] = {}
        self.x_display = ""
        self.x_window: str | None = None
        self._processes = _Processes()

    @classmethod
    def unavailable(cls) -> str | None:
        return _missing(*cls._programs())

    @classmethod
    def _programs(cls) -> tuple[str, ...]:
        return ("Xvfb", "xdotool")

    def __enter__(self):
        self.work.mkdir(parents=True, exist_ok=True)
        self.runtime.mkdir(mode=0o700, exist_ok=True)
        try:
            self._start_x()
            self._start()
        except BaseException as error:
            self._processes.stop()
            if isinstance(error, DisplayError):
                raise DisplayError(f"{self.name}: {error}\n{_log_text(self.logs)}") from None
            raise
        return self

    def __exit__(self, *exc) -> None:
        self._processes.stop()

    @property
    def process_groups(self) -> list[int]:
        """The process groups the display started, each led by one of its
        programs (the X server, the compositor) and holding what that
        started; nothing runs in them once the display has stopped."""
        return self._processes.groups

    def _start_x(self) -> None:
        # Xvfb writes its display's number once it accepts connections.
        number = self._start_telling("Xvfb", lambda fd: [
            "Xvfb", "-displayfd", str(fd), "-screen", "0", f"{self._screen()}x24",
            "-nolisten", "tcp", "-noreset"], _base_env(self.runtime))
        self.x_display = f":{int(number)}"
        self.env = {"DISPLAY": self.x_display, "XDG_RUNTIME_DIR": str(self.runtime),
                    "QT_QPA_PLATFORM": "xcb", "XDG_CURRENT_DESKTOP": ""}

    def _start_telling(self, name: str, argv, env: dict[str, str]) -> str:
        """Starts a program that writes one line to the file descriptor given
        on its command line (argv(fd)) once it is ready; returns that line."""
        log = self.work / f"{name.lower()}.log"
        self.logs.append(log)
        deadline = time.monotonic() + START_SECONDS
        read_end, write_end = os.pipe()
        try:
            process = self._processes.start(argv(write_end), log, env, pass_fds=(write_end,))
            os.close(write_end)
            write_end = -1
            line = b""
            while not line.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise DisplayError(f"{name}: not ready after {START_SECONDS} s")
                chunk = os.read(read_end, 4096)
                if not chunk:
                    process.wait(STOP_SECONDS)
                    raise DisplayError(f"{name}: ended with status {process.returncode}")
                line += chunk
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)
        return line.decode().strip()

    def _screen(self) -> str:
        """The X screen's size: as large as a nested compositor's window."""
        return f"{self.width}x{self.height}"

    def _start(self) -> None:
        """What runs on the X server; nothing on X11 alone."""


class _Nested(X11):
    """A Wayland compositor shown in a window of its own private Xvfb, whose
    keyboard and pointer become its seat."""

    wayland = True
    socket_name = "wayland-kelmora"
    desktop = ""

    def _command(self) -> list[str]:
        raise NotImplementedError

    # Whether the compositor runs with a session bus of its own.
    session_bus = False

    def _compositor_env(self, env: dict[str, str]) -> dict[str, str]:
        return env

    def _start(self) -> None:
        path = self.runtime / self.socket_name
        if len(os.fsencode(path)) > 107:
            raise DisplayError(f"{path}: too long for a Unix socket's address (107 bytes)")
        env = self._compositor_env({**_base_env(self.runtime), "DISPLAY": self.x_display})
        if self.session_bus:
            # Started here rather than by dbus-run-session, whose children
            # stay behind when it is killed.
            env["DBUS_SESSION_BUS_ADDRESS"] = self._start_telling(
                "session-bus", lambda fd: ["dbus-daemon", "--session", "--nofork",
                                           f"--print-address={fd}"], env)
        log = self.work / f"{self.name}.log"
        self.logs.append(log)
        process = self._processes.start(self._command(), log, env)
        deadline = time.monotonic() + START_SECONDS

        def answers() -> bool:
            try:
                return "wl_seat" in wayland_globals(path, max(0.1, deadline - time.monotonic()))
            except OSError:
                return False

        _wait_until(deadline, answers, process, f"{self.name} on {path}")

        def shown() -> bool:
            self.x_window = _top_window(self.x_display)
            return self.x_window is not None

        _wait_until(deadline, shown, process, f"{self.name}'s window on {self.x_display}")
        # The X server's keyboard goes to the compositor's window, whose seat
        # then gives it to the client it shows on top.
        focus = _xdotool(self.x_display, "windowfocus", "--sync", self.x_window)
        if focus.returncode != 0:
            raise DisplayError(f"{self.name}'s window {self.x_window} took no focus: "
                               f"{focus.stderr}")
        # A path, so that a client finds the compositor whatever its own
        # runtime folder.
        self.env = {"WAYLAND_DISPLAY": str(path), "XDG_RUNTIME_DIR": str(self.runtime),
                    "QT_QPA_PLATFORM": "wayland", "XDG_CURRENT_DESKTOP": self.desktop}


class Weston(_Nested):
    """weston on its X11 backend, with tests/e2e/weston.ini (no panel, screen
    lock or input method) and its debug protocol (weston-debug's scene graph)."""

    name = label = "weston"

    @classmethod
    def _programs(cls) -> tuple[str, ...]:
        return ("Xvfb", "xdotool", "xwininfo", "weston")

    def _command(self) -> list[str]:
        return ["weston", "--backend=x11-backend.so", "--use-pixman",
                f"--width={self.width}", f"--height={self.height}",
                f"--config={HERE / 'weston.ini'}", f"--socket={self.socket_name}", "--debug"]


class KWin(_Nested):
    """kwin_wayland nested on its X11 backend, at a scale (1.25 unless told),
    under a session bus of its own. Debian installs kwin_wayland with a file
    capability (cap_sys_resource on Debian 12, cap_sys_nice on 13), which a
    sandbox without that capability refuses to start ("Operation not
    permitted"); a copy of the program, which has none, starts everywhere.

    KWin.at(scale) is the same display at another scale, as a class of its
    own (label "kwin-150" and so on), for a test run at every one of
    KWin.SCALES."""

    name = label = "kwin"
    desktop = "KDE"
    session_bus = True
    width, height = 1280, 900
    SCALES = (1.0, 1.25, 1.5, 2.0)
    default_scale = 1.25

    def __init__(self, work: pathlib.Path, scale: float | None = None) -> None:
        super().__init__(work)
        self.scale = self.default_scale if scale is None else scale

    @classmethod
    def at(cls, scale: float) -> type["KWin"]:
        percent = round(scale * 100)
        return type(f"KWin{percent}", (cls,), {"default_scale": scale,
                                                 "label": f"kwin-{percent}"})

    def _screen(self) -> str:
        # KWin's window is its desktop's size at its scale.
        return f"{round(self.width * self.scale)}x{round(self.height * self.scale)}"

    @classmethod
    def _programs(cls) -> tuple[str, ...]:
        return ("Xvfb", "xdotool", "xwininfo", "kwin_wayland", "dbus-daemon")

    @classmethod
    def unavailable(cls) -> str | None:
        return _missing(*cls._programs()) or _kwin_not_nested()

    def _compositor_env(self, env: dict[str, str]) -> dict[str, str]:
        # A configuration folder of its own. KWin 6 keeps each output's scale
        # there and, nested, takes --scale for its window's size alone: its
        # clients are told the output's scale from the file, which without
        # one is 100 %. KWin 5.27 takes --scale for both, and reads no such
        # file.
        config = self.work / "config"
        config.mkdir(exist_ok=True)
        (config / "kwinoutputconfig.json").write_text(json.dumps([
            {"name": "outputs", "data": [{"connectorName": "X11-0", "scale": self.scale}]},
            {"name": "setups", "data": [{"lidClosed": False, "outputs": [
                {"enabled": True, "outputIndex": 0, "position": {"x": 0, "y": 0},
                 "priority": 0}]}]},
        ], indent=4))
        return {**env, "XDG_CONFIG_HOME": str(config)}

    def _command(self) -> list[str]:
        copy = self.work / "kwin_wayland"
        shutil.copyfile(shutil.which("kwin_wayland"), copy)
        copy.chmod(0o755)
        return [str(copy), "--x11-display", self.x_display,
                "--socket", self.socket_name, "--width", str(self.width), "--height",
                str(self.height), "--scale", str(self.scale), "--no-lockscreen",
                "--no-global-shortcuts", "--no-kactivities"]


@functools.cache
def _kwin_not_nested() -> str | None:
    with tempfile.TemporaryDirectory() as folder:
        copy = pathlib.Path(folder) / "kwin_wayland"
        shutil.copyfile(shutil.which("kwin_wayland"), copy)
        copy.chmod(0o755)
        # KWin 6 loads its own platform plugin even for --help, and that
        # needs a runtime folder.
        env = {**_base_env(pathlib.Path(folder)), "QT_QPA_PLATFORM": "offscreen"}
        help_text = _help([str(copy), "--help"], env)
    if "--x11-display" not in help_text:
        return "this kwin_wayland has no nested mode on X11 (--x11-display)"
    return None


def _help(argv: list[str], env: dict[str, str] | None = None) -> str:
    """A program's help, or what it said instead (nothing when it hung)."""
    try:
        shown = subprocess.run(argv, capture_output=True, text=True, timeout=30, check=False,
                               env=env)
    except subprocess.TimeoutExpired:
        return ""
    return shown.stdout + shown.stderr


class Mutter(_Nested):
    """mutter as a nested Wayland compositor on X11, without Xwayland, under a
    session bus of its own."""

    name = label = "mutter"
    desktop = "GNOME"
    session_bus = True

    @classmethod
    def _programs(cls) -> tuple[str, ...]:
        return ("Xvfb", "xdotool", "xwininfo", "mutter", "dbus-daemon")

    @classmethod
    def unavailable(cls) -> str | None:
        return _missing(*cls._programs()) or _mutter_not_nested()

    def _compositor_env(self, env: dict[str, str]) -> dict[str, str]:
        # The nested window's size.
        return {**env, "MUTTER_DEBUG_DUMMY_MODE_SPECS": f"{self.width}x{self.height}"}

    def _command(self) -> list[str]:
        return ["mutter", "--nested", "--wayland", "--no-x11", "--wayland-display",
                self.socket_name]


@functools.cache
def _mutter_not_nested() -> str | None:
    if "--nested" not in _help(["mutter", "--help"]):
        return "this mutter has no nested mode on X11 (--nested)"
    return None


DISPLAYS = [X11, Weston, KWin, Mutter]
