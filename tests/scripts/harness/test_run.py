"""What the run tool (harness/run.py, scripts/run.sh's screenshot run) reports when the
demo does not end as asked, over a stand-in for the demo under Wine and its screen: a
program that never ended is a failure of the tool, said as such, never a success. On the
display, the program's output is copied as it comes, and the copy ends with the program
even while a process that outlives it still holds the program's end of the pipe."""

import contextlib
import io
import os
import tempfile
import threading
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


class CopyOutputTest(unittest.TestCase):
    def test_ends_with_the_program_though_another_process_holds_its_output(self):
        read_end, write_end = os.pipe()  # write_end stays open, as a lingering service's
        try:
            out = io.BytesIO()
            ended = threading.Event()
            copier = threading.Thread(
                target=run.copy_output, args=(read_end, ended, out), daemon=True
            )
            copier.start()
            os.write(write_end, b"log: a line\n")
            os.write(write_end, b"the last line\n")
            ended.set()
            copier.join(10)
            self.assertFalse(copier.is_alive(), "the copy waited for the pipe's end")
            self.assertEqual(b"log: a line\nthe last line\n", out.getvalue())
        finally:
            ended.set()
            os.close(write_end)
            os.close(read_end)

    def test_copies_to_the_end_of_a_pipe_that_every_writer_closed(self):
        read_end, write_end = os.pipe()
        os.write(write_end, b"all of it\n")
        os.close(write_end)
        out = io.BytesIO()
        run.copy_output(read_end, threading.Event(), out)
        os.close(read_end)
        self.assertEqual(b"all of it\n", out.getvalue())


if __name__ == "__main__":
    unittest.main()
