"""End-to-end runs of lumwick.exe that end it in awkward moments: Escape pressed many times
in a burst, and a close from outside while the program is still starting. Both must end
with exit code 0 after one orderly shutdown that leaves no Direct3D object behind.

The program logs nothing when all goes well, so these runs have Wine trace Direct3D 8
(harness/d3d8_trace.py): the shutdown shows as the one DeleteVertexShader of VS_Shutdown and the
device losing its last reference, and every object the trace names must end with none.
A second Game_Shutdown would find neither shader nor device and call nothing that Wine
traces; the host's scenario tests count the calls themselves.
"""

from harness.d3d8_trace import Trace
from harness.deadline import Deadline
from harness.demo import POLL
from harness.xvfb import Xvfb

from demo_case import EXIT_TIMEOUT, START_TIMEOUT, DemoCase

TRACE = "-all,trace+d3d8"
BURST = 30


class ShutdownTest(DemoCase):
    def check_one_clean_shutdown(self, demo, code, what):
        lines = demo.log_lines()
        self.assertEqual(
            0,
            code,
            "%s: exit code after %s (None: still running); log %r" % (self.case, what, lines),
        )
        self.assertEqual([], lines, "%s: log lines" % self.case)
        trace = Trace(demo.log_path)
        self.assertEqual(
            [],
            trace.still_referenced(),
            "%s: Direct3D objects still referenced at the end (trace in %s)"
            % (self.case, demo.log_path),
        )
        calls = {
            method: trace.calls("d3d8_device_" + method)
            for method in ("CreateVertexShader", "DeleteVertexShader")
        }
        self.assertEqual(
            {"CreateVertexShader": 1, "DeleteVertexShader": 1},
            calls,
            "%s: the shader is created by VS_Init and deleted by VS_Shutdown, once each"
            % self.case,
        )
        released = {
            kind: trace.released_to_zero(kind)
            for kind in ("d3d8", "d3d8_device", "d3d8_texture")
        }
        self.assertEqual(
            {"d3d8": 1, "d3d8_device": 1, "d3d8_texture": 1},
            released,
            "%s: the Direct3D object, the device and the texture each lose their last "
            "reference once" % self.case,
        )
        return trace.calls("d3d8_device_Present")

    def test_escape_burst(self):
        with Xvfb(800, 600, 16) as x, self.demo(x.display, wine_debug=TRACE) as demo:
            self.wait_for_first_frame(demo)
            demo.press_burst("Escape", BURST)
            code = demo.wait_for_exit(EXIT_TIMEOUT)
        self.check_one_clean_shutdown(demo, code, "%d presses of Escape" % BURST)

    def test_close_during_startup(self):
        """Wine's taskkill (without /f) posts WM_CLOSE to the program's windows; tried
        from the program's start until the window shows, it closes the window while the
        device and the scene are still being set up, or soon after."""
        with Xvfb(800, 600, 16) as x, self.demo(x.display, wine_debug=TRACE) as demo:
            deadline = Deadline(START_TIMEOUT)
            asked = None
            taskkill = None
            while asked is None and demo.running() and not deadline.passed():
                # taskkill succeeds once the process runs, with a window or without; only
                # a window that was there before it started is sure to get the message.
                shown = demo.wait_for_window(POLL) is not None
                taskkill = demo.close_from_outside()
                self.assertIsNotNone(taskkill, "%s: taskkill did not end" % self.case)
                if shown and taskkill[0] == 0:
                    asked = demo.elapsed()
            code = demo.wait_for_exit(EXIT_TIMEOUT)
        self.assertIsNotNone(
            asked,
            "%s: taskkill found no window to close (last it said %r); exit code %s"
            % (self.case, taskkill, code),
        )
        frames = self.check_one_clean_shutdown(demo, code, "taskkill")
        print("%s: closed %.2f s after start, after %d frames" % (self.case, asked, frames))
