"""Windows programs under Wine as the harness starts them: each part of the command line
reaches the program as it is, or is refused, and the exit code comes back whole, as
Windows gives it, where Wine's own exit status keeps it only modulo 256 (61536 as 96, 256
as a success). A run is always bounded: a program that never ends is ended and said so,
and a program is over only once its process has gone, having let go of the output it
inherited. The copies of the Wine prefix that tests run in side by side keep their registry
to themselves."""

import os
import shutil
import subprocess
import tempfile
import unittest
from unittest import mock

from harness import wine
from harness.deadline import Deadline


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


class PrefixCopyTest(unittest.TestCase):
    uses_wine_prefix = True  # runs Wine, in copies of the prefix of its own

    KEY = "HKCU\\Software\\Lumwick"

    def in_copy(self, copy, *command):
        """The exit status of the Windows command in the copy of that id, as CTest's slot
        would name it to wine-run.sh, which makes the copy on first use."""
        env = {k: v for k, v in os.environ.items() if k != "WINEPREFIX"}
        env.update(CTEST_RESOURCE_GROUP_0_WINE_PREFIX="id:%s,slots:1" % copy, WINEDEBUG="-all")
        status = subprocess.run(
            ["bash", wine.WINE_RUN, *command],
            env=env,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            timeout=Deadline(wine.SERVER_TIMEOUT).seconds,
        ).returncode
        # The registry reaches the copy's files when its server ends.
        wine.wait_for_wine_server(dict(env, WINEPREFIX=wine._prefix(env)))
        return status

    def test_a_registry_write_in_one_copy_stays_out_of_the_other(self):
        ids = ["isolation_%d_%s" % (os.getpid(), side) for side in ("a", "b")]
        folders = [os.path.join(wine.BASE_PREFIX + "-prefixes", i) for i in ids]
        try:
            for copy in ids:
                self.assertEqual(0, self.in_copy(copy, "reg", "query", "HKCU\\Software"))
            # Checked before anything is written: through a link, Wine's server would write
            # into the build tree's prefix and every copy at once.
            for folder in folders:
                for name in ("system.reg", "user.reg", "userdef.reg"):
                    path = os.path.join(folder, name)
                    self.assertEqual(1, os.stat(path).st_nlink, "%s has other links" % path)
            self.assertEqual(
                0, self.in_copy(ids[0], "reg", "add", self.KEY, "/v", "Copy", "/d", "a", "/f")
            )
            self.assertEqual(0, self.in_copy(ids[0], "reg", "query", self.KEY, "/v", "Copy"))
            self.assertNotEqual(0, self.in_copy(ids[1], "reg", "query", self.KEY, "/v", "Copy"))
        finally:
            for folder in folders:
                wine.end_session(dict(os.environ, WINEPREFIX=folder))
                shutil.rmtree(folder, ignore_errors=True)
