"""End-to-end runs of lumwick.exe for the engine's log file: a program started from
Explorer has neither a console nor a debugger, so each line the engine logs also goes to
"quarn.log" in the working directory, appended, and a run that logs nothing writes no file.
"""

import os
import shutil

from demo_case import START_TIMEOUT, DemoCase
from xvfb import Xvfb

LOG_FILE = "quarn.log"


class LogFileTest(DemoCase):
    def fresh_directory(self):
        cwd = os.path.join(self.work, self.case)
        shutil.rmtree(cwd, ignore_errors=True)
        os.makedirs(cwd)
        return cwd

    def test_failures_also_in_the_file(self):
        """Two runs that cannot have a device (d3d8.dll disabled): the file holds each
        run's lines as standard error showed them, the second run's after the first's,
        with Windows line ends."""
        cwd = self.fresh_directory()
        logged = []
        for run in range(2):
            with Xvfb(800, 600, 16) as x, self.demo(x.display, cwd, disabled_dlls=("d3d8",)) as demo:
                code = demo.wait_for_exit(START_TIMEOUT)
                lines = demo.log_lines()
            self.assertEqual(-3, code, "%s: run %d: exit code; log %r" % (self.case, run, lines))
            self.assertEqual(2, len(lines), "%s: run %d: the engine's line and the program's" % (self.case, run))
            logged += lines
        with open(os.path.join(cwd, LOG_FILE), "rb") as f:
            text = f.read().decode("utf-8", errors="replace")
        self.assertEqual("".join(line + "\r\n" for line in logged), text, "%s: %s" % (self.case, LOG_FILE))

    def test_quiet_run_writes_no_file(self):
        cwd = self.fresh_directory()
        shutil.copy(os.path.join(os.path.dirname(self.exe), "texture.bmp"), cwd)
        with Xvfb(800, 600, 16) as x, self.demo(x.display, cwd) as demo:
            self.wait_for_first_frame(demo)
            self.quit_with_escape(demo)
            lines = demo.log_lines()
        self.assertEqual([], lines, "%s: log lines" % self.case)
        self.assertEqual(["texture.bmp"], sorted(os.listdir(cwd)), "%s: what the run left in its folder" % self.case)
