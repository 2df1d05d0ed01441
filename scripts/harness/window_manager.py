"""A window manager, openbox, on a test's X display, as a desktop has one: it gives new
windows the focus, iconifies on request, keeps its windows in an order from the bottom to
the top, and closes the focused window on Alt+F4 by asking it to close
(WM_DELETE_WINDOW), which Wine turns into the system command SC_CLOSE.
"""

import os
import subprocess
import time

from .deadline import Deadline
from .screen import xwininfo_values

# What openbox takes to manage the screen, one xprop or xdotool call, and openbox's end,
# on an idle machine, with a wide margin.
START_TIMEOUT = 20
TOOL_TIMEOUT = 10
STOP_TIMEOUT = 10
POLL = 0.05


def _run(display, *command):
    return subprocess.run(
        list(command),
        env=dict(os.environ, DISPLAY=display),
        capture_output=True,
        text=True,
        timeout=Deadline(TOOL_TIMEOUT).seconds,
    ).stdout


def _xprop(display, *args):
    return _run(display, "xprop", *args)


def stacking_order(xprop_output):
    """The window ids of the root's _NET_CLIENT_LIST_STACKING as xprop prints it
    ("_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400001, 0x600003"), bottom first,
    as xdotool's decimal ids; none when the property is missing."""
    _, marker, ids = xprop_output.partition("window id # ")
    if not marker:
        return []
    return [int(i, 16) for i in ids.replace(",", " ").split()]


CLIENT_AREA_FIELDS = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")


def client_area_of(xwininfo_output):
    """(x, y, width, height) from xwininfo's description of a window."""
    return xwininfo_values(xwininfo_output, CLIENT_AREA_FIELDS)


class Openbox:
    def __init__(self, display):
        self.display = display
        self.process = subprocess.Popen(
            ["openbox"],
            env=dict(os.environ, DISPLAY=display),
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        # Managing the screen once it names itself on the root window.
        deadline = Deadline(START_TIMEOUT)
        while "window id" not in _xprop(display, "-root", "_NET_SUPPORTING_WM_CHECK"):
            if deadline.passed() or self.process.poll() is not None:
                self.stop()
                raise RuntimeError(
                    "openbox did not start on %s within %.0f s" % (display, deadline.seconds)
                )
            time.sleep(POLL)

    def active_window(self):
        """The id of the window that has the focus, as the window manager says."""
        return _run(self.display, "xdotool", "getactivewindow").strip()

    def activate(self, window):
        """Asks the window manager to give the window the focus, as a click on it in a
        task bar would; an iconified window is restored first."""
        _run(self.display, "xdotool", "windowactivate", str(window))

    def in_front(self, window, other):
        """True when the window manager keeps window above other (both of its clients)."""
        order = stacking_order(_xprop(self.display, "-root", "_NET_CLIENT_LIST_STACKING"))
        window, other = int(window), int(other)
        return window in order and other in order and order.index(window) > order.index(other)

    def client_area(self, window):
        """The window's (x, y, width, height) on the screen, its frame left out, as
        xwininfo gives it (xdotool's position of a framed window counts the frame twice)."""
        return client_area_of(_run(self.display, "xwininfo", "-id", str(window)))

    def iconic(self, window):
        """True when the window is iconified (minimised), as its WM_STATE says."""
        return "window state: Iconic" in _xprop(self.display, "-id", str(window), "WM_STATE")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=Deadline(STOP_TIMEOUT).seconds)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
