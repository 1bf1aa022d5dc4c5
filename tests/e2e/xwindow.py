#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""What only a window manager does to an X window, for the X11 runs: find the
window of a process by its title, and ask it to close as a window manager
does, WM_DELETE_WINDOW sent to it (xdotool has no way to send that), waiting
for the X server to have handled the request (a round trip) before hanging up.
The shell runs under Wine call it too:

    xwindow.py close <window id>
"""
import ctypes
import os
import subprocess
import sys

CLIENT_MESSAGE = 33


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("message", ClientMessage), ("pad", ctypes.c_long * 24)]


def _x11():
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


def close(window, display=None):
    """Sends the window WM_DELETE_WINDOW on the display (DISPLAY by default)."""
    x11 = _x11()
    connection = x11.XOpenDisplay(display.encode() if display else None)
    if not connection:
        raise RuntimeError(f"no X display {display or os.environ.get('DISPLAY')}")
    try:
        event = Event()
        event.message.type = CLIENT_MESSAGE
        event.message.window = window
        event.message.message_type = x11.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.message.format = 32
        event.message.data[0] = x11.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        if not x11.XSendEvent(connection, window, 0, 0, ctypes.byref(event)):
            raise RuntimeError("XSendEvent failed")
        # A round trip: the server has the request before the connection ends.
        x11.XSync(connection, 0)
    finally:
        x11.XCloseDisplay(connection)


def window_of(pid, title, display):
    """The visible X window of the process with exactly that title, or None."""
    pattern = "^" + "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in title) + "$"
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                            "--name", pattern], capture_output=True, text=True, timeout=10,
                           env={**os.environ, "DISPLAY": display}, check=False)
    ids = found.stdout.split()
    return int(ids[0]) if ids else None


def wm_class(window, display):
    """The window's WM_CLASS as xprop shows it."""
    return subprocess.run(["xprop", "-id", str(window), "WM_CLASS"], capture_output=True,
                          text=True, timeout=10, check=True,
                          env={**os.environ, "DISPLAY": display}).stdout.strip()


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "close":
        sys.exit(__doc__)
    close(int(sys.argv[2]))
