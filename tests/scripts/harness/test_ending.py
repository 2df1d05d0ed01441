"""What scripts/run.sh says of the demo's exit code (harness/ending.py): each ending named,
the ordinary ones a success of the script, a failed start and a Windows status code
explained and a failure of it, the status codes from 0xC0000000 on and no lower, and the
log file named for the one ending whose reason it keeps."""

import contextlib
import io
import unittest

from harness import ending


class EndingTest(unittest.TestCase):
    def test_each_ending_is_named_and_only_the_ordinary_ones_succeed(self):
        for code, words, status in (
            (0, "Escape", 0),
            (61536, "closed by the window manager (Alt+F4", 0),
            (-1, "window class could not be registered", 1),
            (-2, "window could not be created", 1),
            (-3, "device or the scene could not be set up", 1),
            (
                -1073741515,
                "0xC0000135 STATUS_DLL_NOT_FOUND: a DLL that the program needs was not found",
                1,
            ),
            (-1073741819, "0xC0000005 STATUS_ACCESS_VIOLATION: the program crashed", 1),
            (-1073741512, "0xC0000138 an NTSTATUS error", 1),
            (96, "not an exit code the demo gives", 1),
            (-1073741824, "0xC0000000 an NTSTATUS error", 1),
            (-1073741825, "not an exit code the demo gives", 1),
            (0xC0000135, "0xC0000135 STATUS_DLL_NOT_FOUND", 1),
            (None, "still ran", 1),
        ):
            with self.subTest(code):
                printed = io.StringIO()
                with contextlib.redirect_stdout(printed):
                    returned = ending.report([], code)
                lines = printed.getvalue().splitlines()
                self.assertEqual("exit code: %s" % ("none" if code is None else code), lines[0])
                self.assertIn(words, lines[1])
                self.assertEqual(status, returned)

    def test_a_failed_start_points_to_the_log_file(self):
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            ending.report(["Game_Init: Manager.Init failed"], -3, "/games/lumwick/quarn.log")
        self.assertEqual(
            ["log: Game_Init: Manager.Init failed", "exit code: -3"],
            printed.getvalue().splitlines()[:2],
        )
        self.assertIn("/games/lumwick/quarn.log", printed.getvalue().splitlines()[-1])

    def test_only_a_failed_start_of_the_device_points_to_the_log_file(self):
        for code in (0, 61536, -1, -2, -3, -1073741819, 96, None):
            with self.subTest(code):
                printed = io.StringIO()
                with contextlib.redirect_stdout(printed):
                    ending.report([], code, "/games/lumwick/quarn.log")
                self.assertEqual(code == -3, "quarn.log" in printed.getvalue())


if __name__ == "__main__":
    unittest.main()
