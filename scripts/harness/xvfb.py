"""A private virtual X display for one test run.

Xvfb chooses a free display number itself (-displayfd) and reports it once it accepts
connections, so runs in parallel never race for a number.
"""

import ctypes
import os
import select
import signal
import subprocess
import tempfile

from .deadline import Deadline

# What Xvfb takes to accept connections, or to end when asked, on an idle machine, with a
# wide margin.
START_TIMEOUT = 20
STOP_TIMEOUT = 10
PR_SET_PDEATHSIG = 1


def _end_with_parent():
    """Runs in the child before Xvfb starts: should the test be killed (a CTest time-out),
    the kernel ends its display too, and with it every X client still on it."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def screen_size(text):
    """(width, height, depth) of a screen written WIDTHxHEIGHTxDEPTH, e.g. 800x600x16."""
    width, height, depth = (int(n) for n in text.split("x"))
    return width, height, depth


class Xvfb:
    """Starts Xvfb with one screen of the given size and depth, e.g. Xvfb(800, 600, 16)."""

    def __init__(self, width, height, depth):
        self.geometry = "%dx%dx%d" % (width, height, depth)
        # A file, not a pipe: a pipe nobody reads would stall Xvfb once full.
        self.errors = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                [
                    "Xvfb",
                    "-displayfd",
                    str(write_end),
                    "-screen",
                    "0",
                    self.geometry,
                    "-nolisten",
                    "tcp",
                    "-noreset",
                ],
                pass_fds=(write_end,),
                preexec_fn=_end_with_parent,
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=self.errors,
            )
        finally:
            os.close(write_end)
        try:
            self.display = ":" + self._read_display_number(read_end)
        except RuntimeError:
            self.stop()
            raise
        finally:
            os.close(read_end)

    def _read_display_number(self, fd):
        deadline = Deadline(START_TIMEOUT)
        text = b""
        while not text.endswith(b"\n"):
            left = deadline.left()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise RuntimeError(
                    "Xvfb %s did not start within %.0f s" % (self.geometry, deadline.seconds)
                )
            chunk = os.read(fd, 64)
            if not chunk:
                self.process.wait()
                self.errors.seek(0)
                err = self.errors.read().decode(errors="replace")
                raise RuntimeError("Xvfb %s exited at start-up: %s" % (self.geometry, err))
            text += chunk
        return text.decode().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=Deadline(STOP_TIMEOUT).seconds)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.errors.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
