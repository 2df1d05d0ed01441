"""A window manager, openbox, on a test's X display, as a desktop has one: it gives new
windows the focus, iconifies on request, and closes the focused window on Alt+F4 by
asking it to close (WM_DELETE_WINDOW), which Wine turns into the system command SC_CLOSE.
"""

import os
import subprocess
import time

from .deadline import Deadline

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
