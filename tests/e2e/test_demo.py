"""End-to-end tests of lumwick.exe: the real program under Wine on its own Xvfb display,
with Mesa's llvmpipe, driven with xdotool and judged from screenshots and its log: the
pictures on two screens, closed from outside and failing at start. (Without the texture:
test_log_file.py.)
"""

import time

from harness.xvfb import Xvfb

from demo_case import EXIT_TIMEOUT, PROGRAM_LINES, START_TIMEOUT, DemoCase


class DemoTest(DemoCase):
    def test_fullscreen_800x600x16(self):
        self.assertEqual([], self.run_picture_case(800, 600, 16), "%s: log lines" % self.case)

    def test_fallback_1024x768x24(self):
        self.assertEqual([], self.run_picture_case(1024, 768, 24), "%s: log lines" % self.case)

    def test_close_from_outside(self):
        with Xvfb(800, 600, 16) as x, self.demo(x.display) as demo:
            self.wait_for_first_frame(demo)
            asked = time.monotonic()
            taskkill = demo.close_from_outside()
            self.assertIsNotNone(taskkill, "%s: taskkill did not end" % self.case)
            code = demo.wait_for_exit(EXIT_TIMEOUT)
            lines = demo.log_lines()
        self.assertEqual(
            0,
            code,
            "%s: exit code after taskkill (None: still running), which ended with %s: %r; "
            "log %r" % (self.case, taskkill[0], taskkill[1], lines),
        )
        print(
            "%s: exit %.2f s after taskkill was started" % (self.case, time.monotonic() - asked)
        )
        self.assertEqual([], lines, "%s: log lines" % self.case)

    def test_startup_failure(self):
        # With d3d8.dll disabled for this run, no device can be had. Started in a folder of
        # its own, where its lines go to quarn.log.
        with Xvfb(800, 600, 16) as x, self.demo(
            x.display, self.fresh_directory(), disabled_dlls=("d3d8",)
        ) as demo:
            code = demo.wait_for_exit(START_TIMEOUT)
            lines = demo.log_lines()
        self.assertEqual(
            -3,
            code,
            "%s: exit code (None: still running after %d s); log %r"
            % (self.case, START_TIMEOUT, lines),
        )
        self.assertEqual(
            2,
            len(lines),
            "%s: the engine's line, then the program's expected, got %r" % (self.case, lines),
        )
        self.assertNotIn(
            lines[0], PROGRAM_LINES, "%s: the first line is the engine's" % self.case
        )
        self.assertIn(
            "d3d8", lines[0].lower(), "%s: the engine's line names the failing step" % self.case
        )
        self.assertEqual(
            "Game_Init: Manager.Init failed", lines[1], "%s: the program's line" % self.case
        )
