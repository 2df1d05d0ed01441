"""A private virtual X display for one test run.

Xvfb chooses a free display number itself (-displayfd) and reports it once it accepts
connections, so runs in parallel never race for a number.
"""

import os
import select
import subprocess
import time

START_TIMEOUT = 20


class Xvfb:
    """Starts Xvfb with one screen of the given size and depth, e.g. Xvfb(800, 600, 16)."""

    def __init__(self, width, height, depth):
        self.geometry = "%dx%dx%d" % (width, height, depth)
        read_end, write_end = os.pipe()
        try:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.geometry,
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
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
        deadline = time.monotonic() + START_TIMEOUT
        text = b""
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise RuntimeError("Xvfb %s did not start within %d s" % (self.geometry, START_TIMEOUT))
            chunk = os.read(fd, 64)
            if not chunk:
                err = self.process.stderr.read().decode(errors="replace")
                raise RuntimeError("Xvfb %s exited at start-up: %s" % (self.geometry, err))
            text += chunk
        return text.decode().strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stderr.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
