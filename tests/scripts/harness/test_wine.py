"""Windows programs under Wine as the harness starts them: each part of the command line
reaches the program as it is, or is refused, and the exit code comes back whole, as
Windows gives it, where Wine's own exit status keeps it only modulo 256 (61536 as 96, 256
as a success). A run is always bounded: a program that never ends is ended and said so,
and a program is over only once its process has gone, having let go of the output it
inherited."""

import os
import subprocess
import tempfile
import unittest
from unittest import mock

from harness import wine


class CommandLineTest(unittest.TestCase):
    def test_quotes_the_parts_that_need_it(self):
        with tempfile.TemporaryDirectory() as folder:
            program = os.path.join(folder, "prog.exe")
            spaced = os.path.join(folder, "a b", "prog.exe")
            for what, exe, args, expected in (
                (
                    "plain parts as Wine passes them",
                    program,
                    ["texture.bmp", "C:\\x.txt"],
                    "%s texture.bmp C:\\x.txt" % wine.windows_path(program),
                ),
                (
                    "blanks and cmd's operators",
                    program,
                    ["a b", "x&y", "<in>", ""],
                    '%s "a b" "x&y" "<in>" ""' % wine.windows_path(program),
                ),
                (
                    "a program in a folder with a blank",
                    spaced,
                    [],
                    '"%s"' % wine.windows_path(spaced),
                ),
            ):
                with self.subTest(what):
                    self.assertEqual(expected, wine.command_line(exe, args))

    def test_refuses_what_cmd_would_change(self):
        for part in ("100%", "%PATH%", 'say "hi"', "two\r\nlines", "C:\\folder\\"):
            with self.subTest(part), self.assertRaises(ValueError):
                wine.command_line("/bin/prog.exe", [part])


class NeverEnding:
    """A stand-in for a program under Wine that never ends: a wait without a timeout would
    never return, so it fails the test instead."""

    def __init__(self, exe, args, cwd, env, stdout=None, stderr=None):
        pass

    def wait(self, timeout=None):
        if timeout is None:
            raise AssertionError("waited without a timeout for a program that never ends")
        return None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        pass


class WaitTest(unittest.TestCase):
    def test_a_run_that_never_ends_fails_within_its_timeout(self):
        with mock.patch.object(wine, "WindowsProgram", NeverEnding), self.assertRaisesRegex(
            TimeoutError, "prog.exe still ran after 5 s"
        ):
            wine.run("/bin/prog.exe", [], "/", {}, 5)

    def test_the_program_is_over_once_its_process_has_gone(self):
        with tempfile.TemporaryDirectory() as folder:
            program = wine.WindowsProgram.__new__(wine.WindowsProgram)
            program.process = subprocess.Popen(["true"])
            program.env = {"WINEPREFIX": folder}
            program._name = "lumwick.exe"
            program._exit_code_file = os.path.join(folder, "exit_code.txt")
            with open(program._exit_code_file, "w") as f:
                f.write("61536 \n")
            for what, timeout, lingers, code in (
                ("gone at once", None, 0, 61536),
                ("gone after a while", None, 3, 61536),
                ("gone within the timeout", 60, 3, 61536),
            ):
                looks = iter([4321] * lingers + [None])
                with self.subTest(what), mock.patch.object(
                    wine, "process_id", side_effect=lambda prefix, name: next(looks)
                ) as process_id, mock.patch.object(wine.time, "sleep"):
                    self.assertEqual(code, program.wait(timeout))
                    self.assertEqual(lingers + 1, process_id.call_count)
                    process_id.assert_called_with(folder, "lumwick.exe")


class ExitCodeTest(unittest.TestCase):
    uses_wine_prefix = True  # runs Wine, in a prefix of its own

    def test_whole_code_as_windows_gives_it(self):
        cmd = os.path.join(wine.WINE_PREFIX, "drive_c", "windows", "system32", "cmd.exe")
        env = wine.environment()
        wine.wait_for_wine_server(env)
        try:
            with tempfile.TemporaryDirectory() as folder:
                for code in (0, 4, -3, 256, 61536):
                    with self.subTest(code):
                        self.assertEqual(
                            (code, ""),
                            wine.run(cmd, ["/c", "exit", str(code)], folder, env, 60),
                        )
        finally:
            wine.wait_for_wine_server(env)
