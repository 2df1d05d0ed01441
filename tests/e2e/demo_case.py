"""What every end-to-end case of the demo shares: the DemoCase base class, which runs
lumwick.exe under Wine on its own Xvfb display, waits for its first frame, takes and
judges screenshots and quits it, with the timings, texture probes and program log lines
that the cases use.

LUMWICK_EXE names the program; LUMWICK_E2E_DIR holds the cases' logs and, when a case
fails, its screenshots. Each case runs in a Wine prefix of its own, a copy of the build
tree's (build/wine) that CTest hands out (cmake/python_tests.py runs them).
"""

import os
import shutil
import time
import unittest

import make_texture as texture
from harness import picture, screen
from harness.deadline import Deadline
from harness.demo import POLL, Demo
from harness.wine import WINE_PREFIX
from harness.xvfb import Xvfb

# Each wait's allowance on an idle machine; every wait stretches it on a loaded one
# (harness/deadline.py).
START_TIMEOUT = 60  # the first run in a new prefix waits for wineboot
FIRST_FRAME_TIMEOUT = 30
# Without a window manager Wine waits 2 s for one before the window may close.
EXIT_TIMEOUT = 10
SETTLE = 0.3
SHOTS = 5
SHOT_INTERVAL = 0.5

PROGRAM_LINES = (
    "Game_Init: Manager.Init failed",
    "Game_Init: VS_Init() failed",
    "Game_Main: clear failed",
    "Game_Main: VS_Main() failed",
    "Game_Main: present failed",
    "VS_Init: dev->CreateVS failed",
    "VS_Main: dev->SetVSC failed",
    "VS_Main: setvs failed",
)


def texel_probe(name, x, y):
    """A probe at the centre of texel (x, y), which must lie well inside a region of one
    colour so that filtering and a few milliseconds of clock error cannot change it."""
    colour = texture.colour_at(x, y)
    for dx in range(-3, 4):
        for dy in range(-3, 4):
            assert texture.colour_at(x + dx, y + dy) == colour, (
                "probe %s is near an edge" % name
            )
    return (name, (x + 0.5) / texture.SIZE, (y + 0.5) / texture.SIZE, colour)


TEXTURE_PROBES = (
    texel_probe("centre of the square", 64, 64),
    texel_probe("red marker corner (texture 0, 0)", 11, 11),
    texel_probe("yellow border, top", 64, 3),
    texel_probe("yellow border, bottom", 64, 124),
    texel_probe("yellow border, right", 124, 80),
    texel_probe("letter F, stem", 36, 84),
    texel_probe("letter F, top bar", 76, 35),
    texel_probe("teal cell", 80, 64),
    texel_probe("orange cell", 96, 96),
)
# Colours that only the texture brings. White, the letter's, is not among them: an
# untextured draw under Wine shows white too, as the shader writes no vertex colour.
TEXTURE_COLOURS = (texture.ORANGE, texture.TEAL, texture.YELLOW, texture.RED)


class DemoCase(unittest.TestCase):
    """What every end-to-end case does: run the demo in its prefix, wait for its first
    frame, take and judge screenshots, quit it. Holds no tests itself."""

    maxDiff = None
    uses_wine_prefix = True  # in a Wine prefix of its own

    def setUp(self):
        self.exe = os.environ["LUMWICK_EXE"]
        self.assertTrue(os.path.isfile(self.exe), "no program at %s" % self.exe)
        self.work = os.environ["LUMWICK_E2E_DIR"]
        os.makedirs(self.work, exist_ok=True)
        self.prefix = WINE_PREFIX
        self.case = self.id().rsplit(".", 1)[-1][len("test_") :]

    def demo(self, display, cwd=None, disabled_dlls=(), wine_debug="-all"):
        log = os.path.join(self.work, self.case + ".log")
        return Demo(
            self.exe,
            self.prefix,
            display,
            cwd or os.path.dirname(self.exe),
            log,
            disabled_dlls,
            wine_debug,
        )

    def fresh_directory(self, texture=False):
        """An empty folder of the case's own to start the demo in, with a copy of the
        build's texture.bmp if asked: what the run leaves there is the run's alone."""
        cwd = os.path.join(self.work, self.case)
        shutil.rmtree(cwd, ignore_errors=True)
        os.makedirs(cwd)
        if texture:
            shutil.copy(os.path.join(os.path.dirname(self.exe), "texture.bmp"), cwd)
        return cwd

    def describe(self, demo):
        return "exit code %s, log %r" % (demo.wait_for_exit(0), demo.log_lines())

    def wait_until(self, demo, condition, what):
        deadline = Deadline(START_TIMEOUT)
        while not condition():
            if not demo.running():
                self.fail(
                    "%s: the demo ended before %s; %s" % (self.case, what, self.describe(demo))
                )
            if deadline.passed():
                self.fail(
                    "%s: %s did not come within %.0f s" % (self.case, what, deadline.seconds)
                )
            time.sleep(POLL)

    def wait_for_first_frame(self, demo):
        """Seconds from the program's start until a frame shows, which the picture checks
        then judge."""
        self.assertIsNotNone(
            demo.wait_for_window(START_TIMEOUT),
            '%s: no window titled "Lumwick Prog"; %s' % (self.case, self.describe(demo)),
        )
        if not demo.wait_for_first_frame(FIRST_FRAME_TIMEOUT):
            self.fail(
                "%s: no frame within %d s of the window; %s"
                % (self.case, FIRST_FRAME_TIMEOUT, self.describe(demo))
            )
        return demo.elapsed()

    def take_shots(self, display):
        shots = []
        start = time.monotonic()
        for i in range(SHOTS):
            time.sleep(max(0.0, start + i * SHOT_INTERVAL - time.monotonic()))
            shots.append(screen.capture(display, clock=picture.demo_clock))
        return shots

    def quit_with_escape(self, demo):
        pressed = time.monotonic()
        demo.press("Escape")
        code = demo.wait_for_exit(EXIT_TIMEOUT)
        self.assertEqual(
            0,
            code,
            "%s: exit code after Escape (None: still running after %d s, stretched on a "
            "loaded machine); log %r" % (self.case, EXIT_TIMEOUT, demo.log_lines()),
        )
        return time.monotonic() - pressed

    def check_shots(self, shots, textured):
        """Border, outline and texture (or its absence) in every shot, and the change from
        each shot to the next. Returns the colour of an untextured square."""
        failures = []
        uniform = None
        facing_shots = 0
        lags = []
        for i, shot in enumerate(shots):
            label = "shot %d (t = %.2f s)" % (i, i * SHOT_INTERVAL)
            failures += picture.check_border(shot, self.case)
            outline_failures, angle, lag = picture.check_outline(shot, self.case, label)
            failures += outline_failures
            lags.append(lag)
            if outline_failures or not picture.facing(angle):
                continue
            facing_shots += 1
            if textured:
                failures += picture.check_texture(shot, angle, self.case, label, TEXTURE_PROBES)
            else:
                more, uniform = picture.check_uniform(
                    shot, angle, self.case, label, TEXTURE_PROBES, TEXTURE_COLOURS
                )
                failures += more
        for i in range(1, len(shots)):
            if picture.changed_pixels(shots[i - 1], shots[i]) < 10:
                failures.append(
                    "%s: shots %d and %d, %.1f s apart, show the same picture"
                    % (self.case, i - 1, i, SHOT_INTERVAL)
                )
        if not failures and facing_shots < 2:
            failures.append(
                "%s: the square faced the camera in %d of %d shots, the model says at least 2"
                % (self.case, facing_shots, len(shots))
            )
        if failures:
            for i, shot in enumerate(shots):
                screen.write_png(
                    shot, os.path.join(self.work, "%s-shot%d.png" % (self.case, i))
                )
            self.fail(
                "\n".join(failures + ["screenshots: %s/%s-shot*.png" % (self.work, self.case)])
            )
        return uniform, max(lags)

    def run_picture_case(self, width, height, depth, cwd=None, textured=True):
        if textured:
            self.assertTrue(
                os.path.isfile(os.path.join(os.path.dirname(self.exe), "texture.bmp")),
                "%s: the build puts texture.bmp beside the program" % self.case,
            )
        with Xvfb(width, height, depth) as x, self.demo(x.display, cwd) as demo:
            first_frame = self.wait_for_first_frame(demo)
            time.sleep(SETTLE)
            shots = self.take_shots(x.display)
            exit_after = self.quit_with_escape(demo)
            lines = demo.log_lines()
        uniform, lag = self.check_shots(shots, textured)
        print(
            "%s: first frame %.2f s after start, frames up to %.0f ms old in the screenshots, "
            "exit %.2f s after Escape%s"
            % (
                self.case,
                first_frame,
                lag * 1000,
                exit_after,
                "" if uniform is None else ", square colour %s" % (uniform,),
            )
        )
        return lines
