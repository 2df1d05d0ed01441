"""End-to-end runs of lumwick.exe for the engine's log file: a program started from
Explorer has neither a console nor a debugger, so each line the engine logs also goes to
"quarn.log" in the working directory, the folder the program was started in, appended
under a line with the local date and time of the run and the engine's version; a run that
logs nothing writes no
file. A texture that cannot be opened is named by the full path that was tried.
"""

import datetime
import os
import re
import shutil

from harness.wine import windows_path
from harness.xvfb import Xvfb

from demo_case import PROGRAM_LINES, START_TIMEOUT, DemoCase

LOG_FILE = "quarn.log"
HEADER = re.compile(
    r"^== Run of (\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) \(local time\), Quarn (\S+) ==$"
)


class LogFileTest(DemoCase):
    def read_log_file(self, cwd):
        with open(os.path.join(cwd, LOG_FILE), "rb") as f:
            return f.read().decode("utf-8", errors="replace")

    def check_header(self, line, began, ended, what):
        """The header names a moment of the run, to the second, in the local time that
        Wine takes from the host."""
        named = HEADER.match(line)
        self.assertIsNotNone(named, "%s: %s: %r is no header line" % (self.case, what, line))
        self.assertEqual(
            os.environ["LUMWICK_VERSION"],
            named.group(2),
            "%s: %s: the engine's version in %r" % (self.case, what, line),
        )
        moment = datetime.datetime.strptime(named.group(1), "%Y-%m-%d %H:%M:%S")
        self.assertTrue(
            began.replace(microsecond=0) <= moment <= ended,
            "%s: %s: the header's time %s lies outside the run, %s to %s"
            % (self.case, what, moment, began, ended),
        )

    def test_failures_also_in_the_file(self):
        """Two runs that cannot have a device (d3d8.dll disabled): the file holds each
        run's lines as standard error showed them, each run's under its own header, the
        second run's after the first's, with Windows line ends."""
        cwd = self.fresh_directory()
        logged = []
        for run in range(2):
            began = datetime.datetime.now()
            with Xvfb(800, 600, 16) as x, self.demo(
                x.display, cwd, disabled_dlls=("d3d8",)
            ) as demo:
                code = demo.wait_for_exit(START_TIMEOUT)
                lines = demo.log_lines()
            ended = datetime.datetime.now()
            self.assertEqual(
                -3, code, "%s: run %d: exit code; log %r" % (self.case, run, lines)
            )
            self.assertEqual(
                2,
                len(lines),
                "%s: run %d: the engine's line and the program's" % (self.case, run),
            )
            logged.append((began, ended, lines))
        text = self.read_log_file(cwd)
        self.assertEqual(
            text.count("\n"),
            text.count("\r\n"),
            "%s: %s has Windows line ends" % (self.case, LOG_FILE),
        )
        written = text.split("\r\n")
        self.assertEqual(
            "", written.pop(), "%s: %s ends with a line end" % (self.case, LOG_FILE)
        )
        self.assertEqual(
            6, len(written), "%s: two runs of a header and two lines: %r" % (self.case, written)
        )
        for run, (began, ended, lines) in enumerate(logged):
            part = written[3 * run : 3 * run + 3]
            self.check_header(part[0], began, ended, "run %d" % run)
            self.assertEqual(
                lines, part[1:], "%s: run %d's lines in %s" % (self.case, run, LOG_FILE)
            )

    def test_quiet_run_writes_no_file(self):
        cwd = self.fresh_directory(texture=True)
        with Xvfb(800, 600, 16) as x, self.demo(x.display, cwd) as demo:
            self.wait_for_first_frame(demo)
            self.quit_with_escape(demo)
            lines = demo.log_lines()
        self.assertEqual([], lines, "%s: log lines" % self.case)
        self.assertEqual(
            ["texture.bmp"],
            sorted(os.listdir(cwd)),
            "%s: what the run left in its folder" % self.case,
        )

    def test_texture_missing_in_the_folder_started_in(self):
        """Started from a folder without texture.bmp, as `cd C:\\ && lumwick\\lumwick.exe`
        would be: the square turns untextured, and the engine's line, in that folder's
        quarn.log, names the full path that was tried there, not beside the program.

        The program runs from a copy of its folder that is the case's own, texture and
        all: the build's folder is where other cases start the demo, side by side with
        this one, so what lies there would say nothing of this run."""
        cwd = os.path.join(self.fresh_directory(), "started_in")
        os.makedirs(cwd)
        program_folder = os.path.join(os.path.dirname(cwd), "program")
        os.makedirs(program_folder)
        shipped = ("lumwick.exe", "quarn.dll", "texture.bmp")
        for name in shipped:
            shutil.copy(os.path.join(os.path.dirname(self.exe), name), program_folder)
        self.exe = os.path.join(program_folder, "lumwick.exe")
        began = datetime.datetime.now()
        lines = self.run_picture_case(800, 600, 16, cwd=cwd, textured=False)
        ended = datetime.datetime.now()
        tried = windows_path(os.path.join(cwd, "texture.bmp"))
        expected = (
            'qD3DTextureManager::LoadFromFile: "texture.bmp": cannot be opened as %s' % tried
        )
        self.assertEqual([expected], lines, "%s: the engine's one line" % self.case)
        self.assertNotIn(lines[0], PROGRAM_LINES)
        written = self.read_log_file(cwd).split("\r\n")
        self.assertEqual(
            3, len(written), "%s: a header and the line: %r" % (self.case, written)
        )
        self.check_header(written[0], began, ended, LOG_FILE)
        self.assertEqual([expected, ""], written[1:], "%s: %s" % (self.case, LOG_FILE))
        self.assertEqual(
            sorted(shipped),
            sorted(os.listdir(program_folder)),
            "%s: what the run left beside the program" % self.case,
        )
