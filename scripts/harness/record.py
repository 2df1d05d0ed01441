"""Records the demo on a virtual display as an animated PNG: what
scripts/record-animation.sh does for the README's picture.

    python3 scripts/harness record LUMWICK_EXE WINEPREFIX ANIMATION_PNG [--seconds 2] [--fps 15]

Once the first frame shows, the recording waits for the moment that puts the middle of
the clip at the square's readable side (half a turn, as in the still screenshot), then
takes a screenshot every 1/fps seconds. Escape ends the program. Each frame is shown for
the time that really passed between its screenshot and the next, so the animation turns
at the demo's one radian per second. Prints the file's path, size and frames, and the
exit code; exits with 0 when the demo did.
"""

import math
import os
import tempfile
import time

from . import animation, picture, screen
from .demo import Demo, script_arguments
from .ending import report
from .xvfb import Xvfb

SCREEN = (800, 600, 16)
START_TIMEOUT = 60


def wait_for_angle(angle):
    """Sleeps until the demo's clock next puts the square at the angle (mod 2 pi)."""
    now = picture.angle_at(picture.demo_clock()) % (2 * math.pi)
    time.sleep((angle - now) % (2 * math.pi))  # one radian per second


def record(demo, display, seconds, fps):
    """[(screenshot, seconds since the first)]."""
    shots = []
    start = time.monotonic()
    for i in range(max(1, round(seconds * fps))):
        time.sleep(max(0.0, start + i / fps - time.monotonic()))
        shot = screen.capture(display)
        shots.append((shot, sum(shot.taken_at) / 2))
    return shots


def delays_ms(moments, fps):
    """How long each frame shows: until the next one's moment, the last for 1/fps."""
    ends = moments[1:] + [moments[-1] + 1 / fps]
    return [max(1, round((end - begin) * 1000)) for begin, end in zip(moments, ends)]


def main(name, argv):
    parser = script_arguments(name, __doc__)
    parser.add_argument("png")
    parser.add_argument("--seconds", type=float, default=2.0, help="how long the clip lasts")
    parser.add_argument("--fps", type=float, default=15.0, help="screenshots per second")
    args = parser.parse_args(argv)
    exe = os.path.abspath(args.exe)
    with tempfile.TemporaryDirectory() as scratch, Xvfb(*SCREEN) as x, Demo(
        exe,
        os.path.abspath(args.prefix),
        x.display,
        os.path.dirname(exe),
        os.path.join(scratch, "stderr.log"),
    ) as demo:
        if demo.wait_for_window(START_TIMEOUT) is None or not demo.wait_for_first_frame(
            START_TIMEOUT
        ):
            print("lumwick.exe showed no frame; exit code %s" % demo.wait_for_exit(0))
            print("\n".join(demo.log_lines()))
            return 1
        wait_for_angle(math.pi - args.seconds / 2)
        shots = record(demo, x.display, args.seconds, args.fps)
        demo.press("Escape")
        code = demo.wait_for_exit(10)
        lines = demo.log_lines()

    frames = [shot for shot, _ in shots]
    delays = delays_ms([moment for _, moment in shots], args.fps)
    data = animation.apng_bytes(frames, delays)
    with open(args.png, "wb") as f:
        f.write(data)
    print(
        "animation: %s, %d KiB, %d frames of %dx%d over %.2f s"
        % (
            os.path.abspath(args.png),
            (len(data) + 1023) // 1024,
            len(frames),
            frames[0].width,
            frames[0].height,
            sum(delays) / 1000,
        )
    )
    return report(lines, code)
