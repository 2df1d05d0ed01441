"""What the run tool (harness/run.py, scripts/run.sh's screenshot run) reports when the
demo does not end as asked, over a stand-in for the demo under Wine and its screen: a
program that never ended is a failure of the tool, said as such, never a success."""

import contextlib
import io
import os
import tempfile
import unittest
from unittest import mock

from harness import run


class StandInDemo:
    """The demo as the run tool drives it: shows its window or not, and ends on Escape
    with 0 or runs on."""

    window = None
    ends_on_escape = False

    def __init__(self, exe, prefix, display, cwd, log_path):
        self.ended = False

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        pass

    def wait_for_window(self, timeout):
        return self.window

    def wait_for_first_frame(self, timeout):
        return False  # no frame: the tool says nothing of the screen's mode

    def running(self):
        return not self.ended

    def press(self, key):
        self.ended = self.ended or (key == "Escape" and self.ends_on_escape)

    def wait_for_exit(self, timeout):
        return 0 if self.ended else None

    def log_lines(self):
        return []


class StandInScreen:
    def __init__(self, width, height, depth):
        self.display = ":99"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        pass


class RunToolTest(unittest.TestCase):
    def test_a_demo_that_never_ended_fails_the_run(self):
        for what, window, ends_on_escape, status, said in (
            (
                "no window, still running",
                None,
                False,
                1,
                "showed no window within 60 s, and was ended",
            ),
            (
                "Escape ignored",
                "0x400001",
                False,
                1,
                "the demo still ran after Escape, and was ended",
            ),
            ("ended by Escape", "0x400001", True, 0, "an ordinary ending"),
        ):
            demo = type(
                "Demo", (StandInDemo,), dict(window=window, ends_on_escape=ends_on_escape)
            )
            printed = io.StringIO()
            with self.subTest(
                what
            ), tempfile.TemporaryDirectory() as folder, mock.patch.multiple(
                run, Demo=demo, Xvfb=StandInScreen, READABLE_SIDE=1.0
            ), mock.patch.object(
                run.screen, "capture"
            ), mock.patch.object(
                run.screen, "write_png"
            ), contextlib.redirect_stdout(
                printed
            ):
                exe = os.path.join(folder, "lumwick.exe")
                png = os.path.join(folder, "shot.png")
                returned = run.main("run", [exe, folder, png, "--seconds", "0"])
                self.assertEqual(status, returned, printed.getvalue())
                self.assertIn(said, printed.getvalue())
                self.assertIn(
                    "exit code: %s" % ("0" if status == 0 else "none"), printed.getvalue()
                )


if __name__ == "__main__":
    unittest.main()
