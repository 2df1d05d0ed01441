"""End-to-end runs of lumwick.exe under a window manager (openbox), as on a desktop.

Another window taking the focus makes the demo the inactive application, and the demo
draws nothing while inactive, which Wine's Direct3D 8 trace shows as no Present at all in
that stretch. What the user sees then depends on the device:

- full screen (800x600x16): Wine iconifies the window and loses the device. Given the
  focus back, the demo presents once, on a device that is lost, and ends as a failed
  frame ends it: the device-lost line in its log and in quarn.log, and exit code 0. It
  never resets the device.
- the windowed fallback (a 1024x768x24 screen, which has no 800x600x16 mode): nothing is
  lost and nothing iconified. The engine has taken the window out of the topmost ones, so
  the window that takes the focus comes in front of it, showing itself, and gets the keys
  typed meanwhile, Escape among them. Given the focus back, the demo is in front again and
  turns, and Escape ends it with 0.

A close by the window manager (Alt+F4) reaches the demo as the system command SC_CLOSE,
whose wParam 0xF060 is the exit code: 61536, which the harness reads whole, as Windows
gives it, where Wine's own exit status would keep only 61536 modulo 256.
"""

import os
import subprocess
import time

from harness import picture, screen
from harness.d3d8_trace import Trace
from harness.window_manager import Openbox
from harness.xvfb import Xvfb

from demo_case import SETTLE, START_TIMEOUT, DemoCase

TRACE = "-all,trace+d3d8"
# How long the demo stays inactive: at its frame rate under Wine, hundreds of frames that
# a demo drawing while inactive would present.
INACTIVE = 1.0
# A trace that grew not at all for this long: hundreds of frames' worth at the demo's rate.
STILL = 0.3
# How long the demo may take to end once given the focus back or asked to close: generous,
# for a loaded machine, since a demo that ends as it should does so within a second.
BACK_TIMEOUT = 30
DEVICE_LOST_LINE = "Game_Main: present failed: 0x88760868 D3DERR_DEVICELOST"
SC_CLOSE = 0xF060


# xev's window: white, but for the black outline of a small square in it.
OTHER_WINDOW_COLOUR = (255, 255, 255)
# The share of the other window's area that shows its white when it is in front: the rest
# is its square's outline. The demo's frame there shows the clear colour or the texture,
# whose white letter covers far less.
OTHER_WINDOW_SHOWN = 0.9
ESCAPE_AT_THE_OTHER_WINDOW = "(keysym 0xff1b, Escape)"


def other_window(display, events=subprocess.DEVNULL):
    """Another program's window, which the window manager gives the focus: xev's, which
    takes every key and ends on none (xlogo would end on Escape, and give the focus back),
    and writes the events it gets to `events`."""
    return subprocess.Popen(
        ["xev"],
        env=dict(os.environ, DISPLAY=display),
        stdin=subprocess.DEVNULL,
        stdout=events,
        stderr=subprocess.DEVNULL,
    )


def text_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def trace_still(demo):
    """True when the demo's trace did not grow for STILL seconds: it calls nothing of
    Direct3D 8 at all."""
    size = os.path.getsize(demo.log_path)
    time.sleep(STILL)
    return os.path.getsize(demo.log_path) == size


class WindowManagerTest(DemoCase):
    def test_inactive_draws_nothing_and_ends_on_the_lost_device_when_back(self):
        cwd = self.fresh_directory(texture=True)
        with Xvfb(800, 600, 16) as x, Openbox(x.display) as wm, self.demo(
            x.display, cwd, wine_debug=TRACE
        ) as demo:
            window = demo.wait_for_window(START_TIMEOUT)
            self.wait_for_first_frame(demo)
            self.wait_until(demo, lambda: wm.active_window() == window, "the focus on the demo")
            other = other_window(x.display)
            try:
                self.wait_until(
                    demo,
                    lambda: wm.active_window() not in ("", window),
                    "the focus on another window",
                )
                self.wait_until(
                    demo, lambda: wm.iconic(window), "the demo's window iconified by Wine"
                )
                # The iconifying is part of Wine's handling of the deactivation, before the
                # demo's own: whatever it presented before is in the log by now.
                inactive_from = os.path.getsize(demo.log_path)
                time.sleep(INACTIVE)
                inactive_to = os.path.getsize(demo.log_path)
                wm.activate(window)
                code = demo.wait_for_exit(BACK_TIMEOUT)
            finally:
                other.kill()
                other.wait()
            lines = demo.log_lines()
        before = Trace(demo.log_path, 0, inactive_from).calls("d3d8_device_Present")
        inactive = Trace(demo.log_path, inactive_from, inactive_to).calls("d3d8_device_Present")
        back = Trace(demo.log_path, inactive_to).calls("d3d8_device_Present")
        self.assertGreater(before, 0, "%s: frames presented while active" % self.case)
        self.assertEqual(
            0,
            inactive,
            "%s: frames presented in %.1f s while inactive (trace in %s)"
            % (self.case, INACTIVE, demo.log_path),
        )
        self.assertEqual(
            0,
            code,
            "%s: exit code once back (None: still running); log %r" % (self.case, lines),
        )
        self.assertEqual(
            1,
            back,
            "%s: Present calls once back: the one that finds the device lost" % self.case,
        )
        self.assertEqual([DEVICE_LOST_LINE], lines, "%s: log lines" % self.case)
        with open(os.path.join(cwd, "quarn.log"), "rb") as f:
            written = f.read().decode("utf-8", errors="replace").split("\r\n")
        self.assertEqual(
            [DEVICE_LOST_LINE, ""], written[1:], "%s: quarn.log after its header" % self.case
        )
        print(
            "%s: %d frames presented while active, none in %.1f s inactive"
            % (self.case, before, INACTIVE)
        )

    def test_fallback_steps_aside_while_inactive_and_comes_back_in_front_turning(self):
        events = os.path.join(self.work, self.case + "-other-window.txt")
        with Xvfb(1024, 768, 24) as x, Openbox(x.display) as wm, self.demo(
            x.display, wine_debug=TRACE
        ) as demo, open(events, "w") as other_events:
            window = demo.wait_for_window(START_TIMEOUT)
            self.wait_for_first_frame(demo)
            self.wait_until(demo, lambda: wm.active_window() == window, "the focus on the demo")
            other = other_window(x.display, other_events)
            try:
                self.wait_until(
                    demo,
                    lambda: wm.active_window() not in ("", window),
                    "the focus on another window",
                )
                away = wm.active_window()
                self.wait_until(
                    demo, lambda: wm.in_front(away, window), "the other window in front"
                )
                # WM_ACTIVATEAPP reaches the demo after the focus has moved, and frames may
                # come until then: inactive from when the trace stops growing.
                self.wait_until(demo, lambda: trace_still(demo), "the trace to stop growing")
                inactive_from = os.path.getsize(demo.log_path)
                area = wm.client_area(away)
                while_away = screen.capture(x.display)
                demo.press("Escape")  # reaches the window that has the focus
                self.wait_until(
                    demo,
                    lambda: ESCAPE_AT_THE_OTHER_WINDOW in text_of(events),
                    "Escape at the other window",
                )
                time.sleep(INACTIVE)
                inactive_to = os.path.getsize(demo.log_path)
                iconic = wm.iconic(window)
                running_while_inactive = demo.running()
                wm.activate(window)
                self.wait_until(
                    demo, lambda: wm.active_window() == window, "the focus back on the demo"
                )
                self.wait_until(
                    demo, lambda: wm.in_front(window, away), "the demo in front again"
                )
                time.sleep(SETTLE)
                back = self.take_shots(x.display)
                back_to = os.path.getsize(demo.log_path)
                still_running = demo.running()
                self.quit_with_escape(demo)
            finally:
                other.kill()
                other.wait()
            lines = demo.log_lines()
        inactive = Trace(demo.log_path, inactive_from, inactive_to).calls("d3d8_device_Present")
        presented_back = Trace(demo.log_path, inactive_to, back_to).calls("d3d8_device_Present")
        shown = picture.share_near(
            while_away, area, OTHER_WINDOW_COLOUR, picture.CLEAR_TOLERANCE
        )
        if shown < OTHER_WINDOW_SHOWN:
            screen.write_png(while_away, os.path.join(self.work, self.case + "-away.png"))
        self.assertFalse(iconic, "%s: the fallback's window is not iconified" % self.case)
        self.assertGreaterEqual(
            shown,
            OTHER_WINDOW_SHOWN,
            "%s: the other window's area %r shows it on %.0f%% of its pixels (screenshot in %s)"
            % (self.case, area, shown * 100, self.work),
        )
        self.assertEqual(
            0,
            inactive,
            "%s: frames presented while inactive (trace in %s)" % (self.case, demo.log_path),
        )
        self.assertTrue(
            running_while_inactive,
            "%s: Escape while another window has the focus ends nothing" % self.case,
        )
        self.assertTrue(
            still_running, "%s: the demo runs on once back; log %r" % (self.case, lines)
        )
        self.assertGreater(presented_back, 0, "%s: frames presented once back" % self.case)
        self.check_shots(back, textured=True)
        self.assertEqual([], lines, "%s: log lines" % self.case)
        print(
            "%s: the other window shown on %.0f%% of its area and given Escape while the demo "
            "presented nothing for %.1f s; %d frames once back"
            % (self.case, shown * 100, INACTIVE, presented_back)
        )

    def test_close_by_the_window_manager(self):
        cwd = self.fresh_directory(texture=True)
        with Xvfb(800, 600, 16) as x, Openbox(x.display) as wm, self.demo(
            x.display, cwd
        ) as demo:
            window = demo.wait_for_window(START_TIMEOUT)
            self.wait_for_first_frame(demo)
            self.wait_until(demo, lambda: wm.active_window() == window, "the focus on the demo")
            demo.press("alt+F4")
            code = demo.wait_for_exit(BACK_TIMEOUT)
            lines = demo.log_lines()
        self.assertIsNotNone(code, "%s: still running after Alt+F4" % self.case)
        self.assertEqual(
            SC_CLOSE,
            code,
            "%s: exit code after the window manager's close; log %r" % (self.case, lines),
        )
        self.assertEqual([], lines, "%s: log lines" % self.case)
        self.assertEqual(
            ["texture.bmp"], sorted(os.listdir(cwd)), "%s: no quarn.log" % self.case
        )
