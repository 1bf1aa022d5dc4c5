#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The windows a weston compositor shows, as the compositor itself knows them:
its scene graph, asked for through its debug protocol (weston started with
--debug; the client weston-debug). One line per top-level window, topmost
first, fields split by tabs:

    view  pid  x  y  width  height  content-x  content-y  content-width  content-height  app-id  title

x, y, width and height are the whole surface's place on the desktop (with the
client's own decorations); the content is its opaque part, the window's own
area without those decorations (the whole surface when none is opaque). The
view is weston's name for the window, the same as long as it is shown.
(lib.sh's wayland_windows.)

    weston-windows.py
"""
import os
import re
import subprocess
import sys

VIEW = re.compile(r"^\s*View \d+ \(role xdg_toplevel, PID (\d+), .*?top-level window"
                  r"(?: '(.*)')? of (.*), (0x[0-9a-f]+)\):$")
BOX = r"\((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)"
POSITION = re.compile(r"^\s*position: " + BOX)
OPAQUE = re.compile(r"^\s*\[opaque: " + BOX + r"\]")


def size(box):
    x1, y1, x2, y2 = (int(v) for v in box)
    return [x1, y1, x2 - x1, y2 - y1]


def main():
    env = {name: value for name, value in os.environ.items() if name != "WAYLAND_DEBUG"}
    graph = subprocess.run(["weston-debug", "scene-graph"], capture_output=True, text=True,
                           timeout=10, check=True, env=env).stdout
    windows = []
    current = None
    for line in graph.splitlines():
        if line.lstrip().startswith("View "):
            current = None
            view = VIEW.match(line)
            if view:
                pid, title, app_id, name = view.groups()
                current = {"pid": pid, "title": title or "", "app_id": app_id, "view": name}
                windows.append(current)
        elif current is not None and (found := POSITION.match(line)):
            current["box"] = size(found.groups())
        elif current is not None and (found := OPAQUE.match(line)):
            current["content"] = size(found.groups())
    for window in windows:
        if "box" not in window:
            continue
        content = window.get("content", window["box"])
        fields = [window["view"], window["pid"], *window["box"], *content, window["app_id"],
                  window["title"]]
        print("\t".join(str(field) for field in fields))
    return 0


if __name__ == "__main__":
    sys.exit(main())
