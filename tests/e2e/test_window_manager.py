"""End-to-end runs of lumwick.exe under a window manager (openbox), as on a desktop.

Another window taking the focus makes the demo the inactive application, and it draws
nothing while inactive, which Wine's Direct3D 8 trace shows as no Present at all in that
stretch. Full screen, Wine iconifies the window and loses the device: given the focus
back, the demo presents once, on a device that is lost, and ends as a failed frame ends
it: the device-lost line in its log and in quarn.log, and exit code 0. It never resets
the device. The windowed fallback (on a screen without the 800x600 16-bit mode) keeps its
window and its device, and draws on once back, until Escape.

A close by the window manager (Alt+F4) reaches the demo as the system command SC_CLOSE,
whose wParam 0xF060 is the exit code: 61536, which the harness reads whole, as Windows
gives it, where Wine's own exit status would keep only 61536 modulo 256.
"""

import os
import subprocess
import time

from harness.d3d8_trace import Trace
from harness.window_manager import Openbox
from harness.xvfb import Xvfb

from demo_case import START_TIMEOUT, DemoCase

TRACE = "-all,trace+d3d8"
# How long the demo stays inactive: at its frame rate under Wine, hundreds of frames that
# a demo drawing while inactive would present.
INACTIVE = 1.0
# How long the demo may take to end once given the focus back or asked to close: generous,
# for a loaded machine, since a demo that ends as it should does so within a second.
BACK_TIMEOUT = 30
DEVICE_LOST_LINE = "Game_Main: present failed: 0x88760868 D3DERR_DEVICELOST"
SC_CLOSE = 0xF060


class WindowManagerTest(DemoCase):
    def away_and_back(self, screen, then):
        """Runs the demo on a screen of that (width, height, depth) under openbox, gives
        another window the focus for INACTIVE seconds once the demo draws, and gives it
        back; then(demo) is the exit code. Returns it with the demo's log lines and the
        Present calls before, while inactive and once back."""
        cwd = self.fresh_directory(texture=True)
        with Xvfb(*screen) as x, Openbox(x.display) as wm, \
                self.demo(x.display, cwd, wine_debug=TRACE) as demo:
            window = demo.wait_for_window(START_TIMEOUT)
            self.wait_for_first_frame(demo)
            self.wait_until(demo, lambda: wm.active_window() == window, "the focus on the demo")
            other = subprocess.Popen(["xlogo"], env=dict(os.environ, DISPLAY=x.display),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                self.wait_until(demo, lambda: wm.active_window() not in ("", window), "the focus on another window")
                # Full screen, the iconifying is part of Wine's handling of the deactivation,
                # before the demo's own: whatever it presented before is in the log by now.
                # Windowed, nothing marks the moment, so the demo has as long again.
                if not wm.iconic(window):
                    time.sleep(INACTIVE)
                inactive_from = os.path.getsize(demo.log_path)
                time.sleep(INACTIVE)
                inactive_to = os.path.getsize(demo.log_path)
                wm.activate(window)
                code = then(demo)
            finally:
                other.kill()
                other.wait()
            lines = demo.log_lines()
        presents = [Trace(demo.log_path, start, end).calls("d3d8_device_Present")
                    for start, end in ((0, inactive_from), (inactive_from, inactive_to), (inactive_to, None))]
        self.assertGreater(presents[0], 0, "%s: frames presented while active" % self.case)
        self.assertEqual(0, presents[1], "%s: frames presented in %.1f s while inactive (trace in %s)"
                         % (self.case, INACTIVE, demo.log_path))
        print("%s: %d frames presented while active, none in %.1f s inactive, %d once back"
              % (self.case, presents[0], INACTIVE, presents[2]))
        return code, lines, presents[2], cwd

    def test_inactive_draws_nothing_and_ends_on_the_lost_device_when_back(self):
        code, lines, back, cwd = self.away_and_back((800, 600, 16), lambda demo: demo.wait_for_exit(BACK_TIMEOUT))
        self.assertEqual(0, code, "%s: exit code once back (None: still running); log %r" % (self.case, lines))
        self.assertEqual(1, back, "%s: Present calls once back: the one that finds the device lost" % self.case)
        self.assertEqual([DEVICE_LOST_LINE], lines, "%s: log lines" % self.case)
        with open(os.path.join(cwd, "quarn.log"), "rb") as f:
            written = f.read().decode("utf-8", errors="replace").split("\r\n")
        self.assertEqual([DEVICE_LOST_LINE, ""], written[1:], "%s: quarn.log after its header" % self.case)

    def test_windowed_inactive_draws_nothing_and_draws_on_when_back(self):
        def escape_once_drawing(demo):
            time.sleep(INACTIVE)
            self.assertTrue(demo.running(), "%s: ended once back; log %r" % (self.case, demo.log_lines()))
            demo.press("Escape")
            return demo.wait_for_exit(BACK_TIMEOUT)

        code, lines, back, _ = self.away_and_back((1024, 768, 24), escape_once_drawing)
        self.assertEqual(0, code, "%s: exit code after Escape (None: still running); log %r" % (self.case, lines))
        self.assertGreater(back, 1, "%s: frames presented once back" % self.case)
        self.assertEqual([], lines, "%s: log lines" % self.case)

    def test_close_by_the_window_manager(self):
        cwd = self.fresh_directory(texture=True)
        with Xvfb(800, 600, 16) as x, Openbox(x.display) as wm, self.demo(x.display, cwd) as demo:
            window = demo.wait_for_window(START_TIMEOUT)
            self.wait_for_first_frame(demo)
            self.wait_until(demo, lambda: wm.active_window() == window, "the focus on the demo")
            demo.press("alt+F4")
            code = demo.wait_for_exit(BACK_TIMEOUT)
            lines = demo.log_lines()
        self.assertIsNotNone(code, "%s: still running after Alt+F4" % self.case)
        self.assertEqual(SC_CLOSE, code, "%s: exit code after the window manager's close; log %r" % (self.case, lines))
        self.assertEqual([], lines, "%s: log lines" % self.case)
        self.assertEqual(["texture.bmp"], sorted(os.listdir(cwd)), "%s: no quarn.log" % self.case)
