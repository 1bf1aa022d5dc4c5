# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The program's windows and controls as a screen reader sees them, over
AT-SPI: found by role and accessible name, pressed with their actions, read
through the Text interface. Every wait is on a condition, with a bound, and a
wait that runs out says what it waited for and what the program showed."""
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# libatspi marks the interface getters of PyGObject deprecated; they are the
# ones Debian 12's and 13's bindings both have.
warnings.filterwarnings("ignore", category=DeprecationWarning, module=__name__)

# How long a wait for a window or a control may take at the most.
SECONDS = 15
# How long an action's answer is awaited before the caller goes on.
ACTION_MILLISECONDS = 1500


class Missing(AssertionError):
    """A wait ran out: what was awaited is not there (or not so)."""


def wait_for(condition, what, seconds=SECONDS, shown=None):
    """The first true value of condition(), tried until seconds have passed;
    then fails, naming what it waited for and (shown()) what was there."""
    deadline = time.monotonic() + seconds
    pause = 0.02
    while True:
        try:
            value = condition()
        except gi.repository.GLib.Error:
            value = None  # a window went away while it was read
        if value:
            return value
        if time.monotonic() >= deadline:
            seen = ""
            if shown is not None:
                try:
                    seen = "; shown:\n" + shown()
                except gi.repository.GLib.Error as error:
                    seen = f"; the tree could not be read: {error}"
            raise Missing(f"after {seconds} s, still waiting for {what}{seen}")
        time.sleep(pause)
        pause = min(pause * 2, 0.1)


# The roles by the names used here, whatever libatspi calls them (newer ones
# call a push button "button").
ROLES = {Atspi.Role.PUSH_BUTTON: "push button", Atspi.Role.TEXT: "text", Atspi.Role.ENTRY: "text",
         Atspi.Role.CHECK_BOX: "check box", Atspi.Role.LABEL: "label",
         Atspi.Role.COMBO_BOX: "combo box", Atspi.Role.ALERT: "alert", Atspi.Role.DIALOG: "dialog",
         Atspi.Role.FILLER: "filler", Atspi.Role.FRAME: "frame", Atspi.Role.WINDOW: "window"}


def role(node):
    found = node.get_role()
    return ROLES.get(found) or node.get_role_name()


def name(node):
    return node.get_name() or ""


def text(node):
    """What a control's Text interface holds."""
    iface = node.get_text_iface()
    if iface is None:
        raise AssertionError(f"the {role(node)} '{name(node)}' has no text")
    return Atspi.Text.get_text(iface, 0, -1)


def selected_text(node):
    iface = node.get_text_iface()
    if iface is None or Atspi.Text.get_n_selections(iface) == 0:
        return ""
    span = Atspi.Text.get_selection(iface, 0)
    return Atspi.Text.get_text(iface, span.start_offset, span.end_offset)


def has_state(node, state):
    return node.get_state_set().contains(state)


def focused(node):
    return has_state(node, Atspi.StateType.FOCUSED)


def checked(node):
    return has_state(node, Atspi.StateType.CHECKED)


def act(node, action):
    """Does the named action of the control ("Press", "Toggle", "SetFocus")."""
    iface = node.get_action_iface()
    names = [Atspi.Action.get_action_name(iface, i) for i in range(Atspi.Action.get_n_actions(iface))] \
        if iface is not None else []
    if action not in names:
        raise AssertionError(f"the {role(node)} '{name(node)}' cannot {action}; it can {names}")
    # An action that opens a modal box (a check box's Toggle clicks it at
    # once) answers only once the box is gone: past a short wait the action
    # has been delivered, and what it does is waited for by the caller.
    Atspi.set_timeout(ACTION_MILLISECONDS, -1)
    try:
        Atspi.Action.do_action(iface, names.index(action))
    except gi.repository.GLib.Error as error:
        if "reply" not in str(error):
            raise
    finally:
        Atspi.set_timeout(-1, -1)


def set_text(node, value):
    """Puts the text into an editable control, as an assistive tool does."""
    iface = node.get_editable_text_iface()
    if iface is None or not Atspi.EditableText.set_text_contents(iface, value):
        raise AssertionError(f"the {role(node)} '{name(node)}' takes no text")


def size(node):
    """The width and height the control takes on the screen."""
    box = node.get_extents(Atspi.CoordType.SCREEN)
    return box.width, box.height


def middle(node):
    """The middle of the control on the screen (on X11, where a client knows
    its place)."""
    box = node.get_extents(Atspi.CoordType.SCREEN)
    return box.x + box.width // 2, box.y + box.height // 2


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def outline(node, depth=0):
    """The tree under node, one control a line: role, name, state and text."""
    marks = []
    if focused(node):
        marks.append("focused")
    if node.get_text_iface() is not None:
        marks.append(repr(text(node)))
    line = "  " * depth + f"[{role(node)}] '{name(node)}' {' '.join(marks)}".rstrip()
    return "\n".join([line] + [outline(child, depth + 1) for child in children(node)])


def application(pid):
    """The program's application on the accessibility bus (its process's,
    with the toolkit Qt), or None."""
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid and app.get_toolkit_name() == "Qt":
                return app
        except gi.repository.GLib.Error:
            continue
    return None


class App:
    """The program of one process, as the accessibility bus shows it."""

    def __init__(self, pid, ended=lambda: False):
        self.pid = pid
        self.ended = ended
        self._app = None

    def root(self):
        if self._app is None:
            self._app = application(self.pid)
        if self._app is not None:
            self._app.clear_cache()
        return self._app

    def windows(self):
        app = self.root()
        return list(children(app)) if app is not None else []

    def shown(self):
        return "\n".join(outline(window) for window in self.windows()) or "(no window)"

    def titles(self):
        return [(role(window), name(window)) for window in self.windows()]

    def _wait(self, condition, what, seconds):
        def until():
            if self.ended():
                raise Missing(f"the program ended while waiting for {what}")
            self.root()  # read afresh: names and states are cached
            return condition()
        return wait_for(until, what, seconds, self.shown)

    def window(self, title, roles=("alert", "dialog", "filler", "frame", "window"), seconds=SECONDS,
               besides=None):
        """The window with that title (a message box's, the dialog's or the
        main window's), once it shows; besides: not that window, a box that
        follows another of the same title."""
        def found():
            for window in self.windows():
                if role(window) in roles and name(window) == title and \
                        (besides is None or window.path != besides.path):
                    return window
            return None
        return self._wait(found, f"a window titled '{title}'", seconds)

    def has_window(self, title):
        return any(name_ == title for _, name_ in self.titles())

    def gone(self, title, seconds=SECONDS):
        self._wait(lambda: not self.has_window(title), f"the window '{title}' to go", seconds)

    def control(self, within, role_, name_, seconds=SECONDS):
        """The control of that role and accessible name in the window."""
        def found():
            for node in walk(within):
                if role(node) == role_ and name(node) == name_:
                    return node
            return None
        return self._wait(found, f"the {role_} '{name_}' in '{name(within)}'", seconds)

    def focus(self, within, seconds=SECONDS):
        """The control that has the focus in the window."""
        return self._wait(lambda: next((node for node in walk(within) if focused(node) and
                                        node.get_child_count() == 0), None),
                          f"a control with the focus in '{name(within)}'", seconds)

    def until(self, condition, what, seconds=SECONDS):
        return self._wait(condition, what, seconds)
