"""Windows programs under Wine as the harness starts them: each part of the command line
reaches the program as it is, or is refused, and the exit code comes back whole, as
Windows gives it, where Wine's own exit status keeps it only modulo 256 (61536 as 96, 256
as a success)."""

import os
import tempfile
import unittest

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
