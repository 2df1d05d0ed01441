"""One run of lumwick.exe under Wine on an X display, driven as a user would drive it.

The program runs in the given Wine prefix (wine.py), with the given working directory
(where it looks for "texture.bmp"). Its standard error, where the engine writes its log,
goes to a file; log_lines() gives the lines that came from the program or its engine,
without the lines that Wine itself may write.
"""

import argparse
import os
import re
import subprocess
import tempfile
import time

from . import screen, wine
from .deadline import Deadline

WINDOW_TITLE = "Lumwick Prog"
POLL = 0.05
# What one call of xdotool may take on an idle machine, with a wide margin.
TOOL_TIMEOUT = 10

# Wine's own messages: its debug channels ("0024:err:d3d:..." or "err:d3d:..."), which
# WINEDEBUG=-all mostly silences, the loader's notes ("wine: ...") and wine-run.sh's
# ("wine-run.sh: making the Wine prefix ..."). Mesa prints nothing on llvmpipe.
# Everything else on standard error is the program's log.
WINE_NOISE = re.compile(r"^([0-9a-f]{4}:)*(fixme|err|warn|trace):|^wine: |^wine-run\.sh: ")


def script_arguments(name, doc):
    """The command line of the harness's tool of that name, which runs the demo, to which
    the tool adds its own: the program and the Wine prefix, with the tool's docstring as
    its help."""
    parser = argparse.ArgumentParser(
        prog="python3 scripts/harness " + name,
        description=doc,
        formatter_class=argparse.RawDescriptionHelpFormatter,
    )
    parser.add_argument("exe")
    parser.add_argument("prefix", help="the Wine prefix to run in, made on first use")
    return parser


class User:
    """What a user does with the demo on its X display: waits for its window and its
    first frame, and types keys. Needs display, env (with DISPLAY) and running(), true
    while whatever runs the demo still runs."""

    def _xdotool(self, *args):
        """xdotool's result; RuntimeError when it outlasts its own stretched deadline."""
        deadline = Deadline(TOOL_TIMEOUT)
        try:
            return subprocess.run(
                ["xdotool", *args],
                env=self.env,
                capture_output=True,
                text=True,
                timeout=deadline.seconds,
            )
        except subprocess.TimeoutExpired:
            raise RuntimeError(
                "xdotool %s still ran after %.0f s" % (" ".join(args), deadline.seconds)
            ) from None

    def wait_for_window(self, timeout):
        """The id of the program's window, or None if it exits or shows none in time.
        Looks at least once, however short the timeout."""
        deadline = Deadline(timeout)
        while self.running():
            found = self._xdotool("search", "--name", "^%s$" % WINDOW_TITLE).stdout.split()
            if found:
                return found[0]
            if deadline.passed():
                return None
            time.sleep(POLL)
        return None

    def wait_for_first_frame(self, timeout):
        """True once a frame shows: the screen's corner turns from black (no window yet,
        or the window's black brush) to another colour. False if the program exits or
        shows none in time."""
        deadline = Deadline(timeout)
        while self.running():
            if screen.capture(self.display).pixel(2, 2) != (0, 0, 0):
                return True
            if deadline.passed():
                return False
            time.sleep(POLL)
        return False

    def press(self, key):
        """Types the key on the display's keyboard, as a user would (XTEST)."""
        self._xdotool("key", key)

    def press_burst(self, key, times):
        """Types the key that many times with no pause, faster than a program turns its
        loop: a burst of key-downs like the repeats of a held key. (The X server ignores
        a press of a key that is down already, so each press comes with its release.)"""
        self._xdotool("key", "--repeat", str(times), "--delay", "0", key)


class Demo(User):
    """lumwick.exe run under Wine in the prefix, on the display, in the working directory
    cwd, its log written to log_path; started and stopped as a context manager."""

    def __init__(
        self, exe, prefix, display, cwd, log_path, disabled_dlls=(), wine_debug="-all"
    ):
        self.exe = exe
        self.prefix = prefix
        self.display = display
        self.cwd = cwd
        self.log_path = log_path
        # wine_debug chooses Wine's debug channels, e.g. "-all,trace+d3d8" to have
        # Direct3D 8's calls traced into the log (log_lines() leaves them out).
        self.env = wine.environment(display, prefix, wine_debug, disabled_dlls)
        self.program = None
        self.started_at = None

    def start(self):
        wine.wait_for_wine_server(self.env)
        with open(self.log_path, "wb") as log:
            self.started_at = time.monotonic()
            self.program = wine.WindowsProgram(
                self.exe, (), self.cwd, self.env, stdout=subprocess.DEVNULL, stderr=log
            )
        return self

    def elapsed(self):
        return time.monotonic() - self.started_at

    def running(self):
        return self.program.running()

    def process_id(self):
        """The Linux process id of the program itself, or None once it has gone."""
        return wine.process_id(self.prefix, os.path.basename(self.exe))

    def close_from_outside(self, timeout=30):
        """Wine's taskkill without /f posts WM_CLOSE to the program's windows. Returns
        (exit code, what it printed), or None when it did not end in time.

        Its output goes to a file, not to pipes: when taskkill is the first Wine process
        to reach the prefix's server (the program's start still under way), its Wine
        starts the server and the prefix's services, which inherit its output and outlive
        it. Reading pipes to their end would wait for them, long after taskkill itself
        has ended. It runs without a batch file, as soon as it can: its own exit codes
        (0, 1, 128) pass through Wine's status whole."""
        name = os.path.basename(self.exe)
        with tempfile.TemporaryFile() as output:
            taskkill = subprocess.Popen(
                ["bash", wine.WINE_RUN, "taskkill", "/im", name],
                env=self.env,
                stdin=subprocess.DEVNULL,
                stdout=output,
                stderr=subprocess.STDOUT,
            )
            try:
                code = taskkill.wait(timeout=Deadline(timeout).seconds)
            except subprocess.TimeoutExpired:
                taskkill.kill()
                taskkill.wait()
                return None
            output.seek(0)
            return code, output.read().decode(errors="replace").strip()

    def wait_for_exit(self, timeout):
        """The program's exit code as Windows gives it, or None if it still runs."""
        return self.program.wait(timeout)

    def log_lines(self):
        with open(self.log_path, "rb") as log:
            text = log.read().decode("utf-8", errors="replace")
        lines = [line.rstrip("\r") for line in text.split("\n")]
        unfinished = lines.pop()  # every line ends in a newline: this is empty
        if unfinished:
            lines.append(unfinished + " [no newline at the end]")
        return [line for line in lines if not WINE_NOISE.match(line)]

    def stop(self):
        """Ends the program if it still runs, then the rest of its Wine session, so that the
        next run starts afresh."""
        if self.program is not None:
            self.program.close()
        wine.close_session(self.env)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
