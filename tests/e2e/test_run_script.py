"""scripts/run.sh on a desktop: an Xvfb screen with a window manager (openbox) as the
display that DISPLAY names. Closed by the window manager (Alt+F4), the demo exits with
the 61536 of SC_CLOSE, which run.sh prints whole, as Windows gives it, where Wine's own
exit status keeps only 61536 modulo 256, says what it means and, that being an ordinary
ending, succeeds; and run.sh's output, read through a pipe as
`scripts/run.sh 2>&1 | tee` reads it, ends with it: no process that the run started (the
Wine services of its session, say) still holds the pipe.

With a texture of the user's own (--texture FILE, a file of one colour, in a folder whose
name a shell would expand), the square shows that colour, the run folder holds the file
as "texture.bmp", and the build's own texture.bmp stays as it was. run.sh's first line
names the version, and once the first frame shows it says that the demo draws full
screen; the run tool under it says that the demo draws in a window on a 1024x768x24 screen,
where it falls back to one.

run.sh builds the program before it runs it. Here a cmake that does nothing stands ahead
of the real one on PATH, so that the build tree under test stays as it is while its tests
run: run.sh then runs that tree's lumwick.exe, the one the other cases run.
"""

import filecmp
import os
import shutil
import struct
import subprocess
import threading
import time

from harness import ending, mode, picture, wine
from harness.deadline import Deadline
from harness.demo import User
from harness.window_manager import Openbox
from harness.xvfb import Xvfb

from demo_case import FIRST_FRAME_TIMEOUT, SETTLE, START_TIMEOUT, DemoCase

RUN_SH = os.path.join(wine.REPO, "scripts", "run.sh")
# How long run.sh may take to end once the demo is closed: generous, for a loaded machine.
END_TIMEOUT = 60
SC_CLOSE = 0xF060
MAGENTA = (255, 0, 255)


def one_colour_bmp(path, colour, size=8):
    """A 24-bit BMP of size x size pixels, all of one (r, g, b) colour."""
    row = bytes(reversed(colour)) * size + bytes(-3 * size % 4)
    pixels = row * size
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54))
        f.write(struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 0, 0, 0, 0))
        f.write(pixels)


class RunScript(User):
    """scripts/run.sh ARCH on the display, with the environment given; its output, through
    a pipe, is read to its end as it comes."""

    def __init__(self, arguments, display, env):
        self.display = display
        self.env = env
        self.process = subprocess.Popen(
            ["bash", RUN_SH, *arguments],
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT,
        )
        self.output = []
        self.reader = threading.Thread(target=self._read)
        self.reader.start()

    def _read(self):
        # os.read returns b"" only once every holder of the pipe has closed it.
        for chunk in iter(lambda: os.read(self.process.stdout.fileno(), 4096), b""):
            self.output.append(chunk)

    def running(self):
        return self.process.poll() is None

    def wait_for_exit(self, timeout):
        """run.sh's exit status, or None if it still runs."""
        try:
            return self.process.wait(timeout=Deadline(timeout).seconds)
        except subprocess.TimeoutExpired:
            return None

    def log_lines(self):
        return b"".join(self.output).decode(errors="replace").splitlines()

    def holders_of_output(self):
        """ "pid name" of every other process that holds the output's pipe open."""
        pipe = "pipe:[%d]" % os.fstat(self.process.stdout.fileno()).st_ino
        holders = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                if any(
                    os.readlink("/proc/%s/fd/%s" % (entry, fd)) == pipe
                    for fd in os.listdir("/proc/%s/fd" % entry)
                ):
                    with open("/proc/%s/comm" % entry) as comm:
                        holders.append("%s %s" % (entry, comm.read().strip()))
            except OSError:
                continue
        return holders

    def stop(self):
        """Ends run.sh and the prefix's programs if they still run, and waits for its server."""
        if self.running():
            self.process.kill()
            self.process.wait()
            wine.end_session(self.env)
        wine.wait_for_wine_server(self.env)
        self.reader.join(Deadline(END_TIMEOUT).seconds)
        self.process.stdout.close()


class RunScriptTest(DemoCase):
    def architecture(self):
        """x64 or x86: the build tree that run.sh builds and runs, which must be the one of
        the program under test."""
        tree = os.path.basename(os.path.dirname(os.path.dirname(self.exe)))
        arch = tree[len("windows-") :]
        ran = os.path.join(wine.REPO, "build", tree, "bin", "lumwick.exe")
        self.assertTrue(
            tree.startswith("windows-") and os.path.samefile(ran, self.exe),
            "%s: run.sh runs build/windows-ARCH/bin/lumwick.exe, not %s"
            % (self.case, self.exe),
        )
        return arch

    def cmake_that_does_nothing(self):
        folder = os.path.join(self.fresh_directory(), "bin")
        os.makedirs(folder)
        cmake = os.path.join(folder, "cmake")
        with open(cmake, "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        os.chmod(cmake, 0o755)
        return folder

    def test_prints_the_whole_exit_code_through_a_pipe(self):
        arch = self.architecture()
        path = self.cmake_that_does_nothing() + os.pathsep + os.environ["PATH"]
        with Xvfb(800, 600, 16) as x, Openbox(x.display) as wm:
            script = RunScript(
                [arch],
                x.display,
                dict(os.environ, DISPLAY=x.display, WINEPREFIX=self.prefix, PATH=path),
            )
            try:
                window = script.wait_for_window(START_TIMEOUT)
                self.assertIsNotNone(
                    window, "%s: no window; %s" % (self.case, self.describe(script))
                )
                self.assertTrue(
                    script.wait_for_first_frame(FIRST_FRAME_TIMEOUT),
                    "%s: no frame; %s" % (self.case, self.describe(script)),
                )
                self.wait_until(
                    script, lambda: wm.active_window() == window, "the focus on the demo"
                )
                script.press("alt+F4")
                status = script.wait_for_exit(END_TIMEOUT)
                holders = script.holders_of_output()
            finally:
                script.stop()
        lines = script.log_lines()
        self.assertIsNotNone(
            status, "%s: run.sh still running after Alt+F4; output %r" % (self.case, lines)
        )
        self.assertEqual(
            [],
            holders,
            "%s: processes that hold run.sh's output open after it ended" % self.case,
        )
        self.assertEqual(
            ["exit code: %d" % SC_CLOSE, "  " + ending.meaning(SC_CLOSE)],
            lines[-2:],
            "%s: run.sh's last lines; output %r" % (self.case, lines),
        )
        self.assertEqual(
            0, status, "%s: run.sh's exit status, for a close by the window manager" % self.case
        )

    def test_runs_with_a_texture_of_ones_own_and_leaves_the_build_as_it_was(self):
        arch = self.architecture()
        path = self.cmake_that_does_nothing() + os.pathsep + os.environ["PATH"]
        folder = os.path.join(self.work, self.case + " $(exit 1)")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        own = os.path.join(folder, "my texture.bmp")
        one_colour_bmp(own, MAGENTA)
        build_texture = os.path.join(os.path.dirname(self.exe), "texture.bmp")
        with open(build_texture, "rb") as f:
            stock = f.read()
        run_folder = os.path.join(wine.REPO, "build", "runs", "windows-" + arch)
        with Xvfb(800, 600, 16) as x:
            script = RunScript(
                [arch, "--texture", own],
                x.display,
                dict(os.environ, DISPLAY=x.display, WINEPREFIX=self.prefix, PATH=path),
            )
            try:
                self.assertIsNotNone(
                    script.wait_for_window(START_TIMEOUT),
                    "%s: no window; %s" % (self.case, self.describe(script)),
                )
                self.assertTrue(
                    script.wait_for_first_frame(FIRST_FRAME_TIMEOUT),
                    "%s: no frame; %s" % (self.case, self.describe(script)),
                )
                time.sleep(SETTLE)
                shots = self.take_shots(x.display)
                script.press("Escape")
                status = script.wait_for_exit(END_TIMEOUT)
            finally:
                script.stop()
        lines = script.log_lines()
        self.assertEqual(0, status, "%s: run.sh's exit status; output %r" % (self.case, lines))
        self.assertEqual(
            "run.sh: Lumwick %s with its engine Quarn %s, the %s-bit build, with the texture %s"
            % (
                os.environ["LUMWICK_VERSION"],
                os.environ["LUMWICK_VERSION"],
                "64" if arch == "x64" else "32",
                own,
            ),
            lines[0],
            "%s: run.sh's first line" % self.case,
        )
        self.assertIn(mode.describe(mode.FULL_SCREEN), lines, "%s: the mode said" % self.case)
        uniform, _ = self.check_shots(shots, textured=False)
        self.assertTrue(
            picture.near(uniform, MAGENTA, picture.TEXTURE_TOLERANCE),
            "%s: the square shows %s, not the texture's %s" % (self.case, uniform, MAGENTA),
        )
        self.assertTrue(
            filecmp.cmp(own, os.path.join(run_folder, "texture.bmp"), shallow=False),
            "%s: the run folder's texture.bmp is the file given" % self.case,
        )
        with open(build_texture, "rb") as f:
            self.assertEqual(stock, f.read(), "%s: the build's texture.bmp" % self.case)

    def test_the_run_tool_says_the_windowed_fallback(self):
        folder = self.fresh_directory(texture=True)
        shot = os.path.join(folder, "screenshot.png")
        run = subprocess.run(
            [
                "python3",
                os.path.join(wine.REPO, "scripts", "harness"),
                "run",
                self.exe,
                self.prefix,
                shot,
                "--screen",
                "1024x768x24",
                "--folder",
                folder,
            ],
            env=dict(os.environ, WINEPREFIX=self.prefix),
            stdin=subprocess.DEVNULL,
            capture_output=True,
            text=True,
            timeout=END_TIMEOUT + START_TIMEOUT,
        )
        lines = run.stdout.splitlines()
        self.assertEqual(0, run.returncode, "%s: output %r %r" % (self.case, lines, run.stderr))
        self.assertIn(mode.describe((1024, 768, 24)), lines, "%s: the mode said" % self.case)
        self.assertTrue(os.path.isfile(shot), "%s: the screenshot" % self.case)
