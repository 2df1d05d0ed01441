"""Runs the demo as scripts/run.sh does: on the display that DISPLAY names until it ends,
or, given a screenshot's path, for a few seconds on a virtual display of its own, keeping
a screenshot.

    python3 scripts/harness run LUMWICK_EXE WINEPREFIX [--folder DIR]
    python3 scripts/harness run LUMWICK_EXE WINEPREFIX SCREENSHOT_PNG [--folder DIR] [--screen 800x600x16] [--seconds 2]

On the display, the program's log and Wine's lines reach this tool's output as they come,
and none of the Wine processes that outlive the program holds it.
On the virtual display, after the given time the screenshot waits for a moment when the
square shows the texture's readable side to the camera (the side seen after half a turn),
at most one more turn; then Escape ends the program, and its log follows the screenshot's
path. Either way the program runs in its own folder, or in the one given, where it reads
"texture.bmp" and writes "quarn.log"; once its first frame shows, the tool says whether
it draws full screen or in a window (mode.py); and it prints the program's exit code as
Windows gives it last, with what it means (ending.py), and exits with 0 after the
ordinary endings: Escape, a failed frame, a close by the window manager.
"""

import math
import os
import select
import sys
import tempfile
import threading
import time

from . import mode, picture, screen, wine
from .demo import Demo, User, script_arguments
from .ending import report
from .xvfb import Xvfb, screen_size

# cos of the angle at most this: the square turned nearly half a turn, where the texture
# reads as it does in the image (at angle 0 the camera sees it mirrored).
READABLE_SIDE = -0.85


def main(name, argv):
    parser = script_arguments(name, __doc__)
    parser.add_argument(
        "png", nargs="?", help="the screenshot to keep: run on a virtual display"
    )
    parser.add_argument(
        "--folder", help="the folder to run the demo in (by default the program's own)"
    )
    parser.add_argument(
        "--screen", default="800x600x16", help="WIDTHxHEIGHTxDEPTH of the virtual screen"
    )
    parser.add_argument(
        "--seconds", type=float, default=2.0, help="how long the demo runs at least"
    )
    args = parser.parse_args(argv)
    exe = os.path.abspath(args.exe)
    folder = os.path.abspath(args.folder or os.path.dirname(exe))
    if args.png is None:
        return run_on_display(exe, os.path.abspath(args.prefix), folder)
    with tempfile.TemporaryDirectory() as scratch:
        return run_on_virtual_display(args, exe, folder, os.path.join(scratch, "stderr.log"))


class Watcher(User):
    """The user's view of a program that runs on the display of env's DISPLAY."""

    def __init__(self, program, env):
        self.program, self.env, self.display = program, env, env["DISPLAY"]

    def running(self):
        return self.program.running()


def say_mode(user):
    """Says how the demo draws once its first frame shows; nothing if it never does."""
    if user.wait_for_window(60) is not None and user.wait_for_first_frame(60):
        print(mode.describe(screen.mode(user.display)), flush=True)


# How often the copy of the program's output looks for more once the program has ended.
POLL = 0.05


def copy_output(fd, ended, out):
    """Copies what comes on fd to out as it comes, until the end of fd or, once ended is
    set, until nothing more is waiting: a process that still holds fd's other end then
    holds it for nobody."""
    while True:
        if select.select([fd], [], [], POLL)[0]:
            data = os.read(fd, 65536)
            if not data:
                return
            out.write(data)
            out.flush()
        elif ended.is_set():
            return


def run_on_display(exe, prefix, folder):
    env = dict(os.environ, WINEPREFIX=prefix)
    # The program's output reaches this tool's through a pipe of its own: the Wine
    # processes that its session starts (services, the desktop's explorer.exe) inherit the
    # program's output and outlive it by seconds, and holding run.sh's own they would keep
    # a reader of it (scripts/run.sh | tee) waiting after run.sh had said the demo ended.
    read_end, write_end = os.pipe()
    ended = threading.Event()
    copier = threading.Thread(target=copy_output, args=(read_end, ended, sys.stdout.buffer))
    sys.stdout.flush()
    try:
        with wine.WindowsProgram(
            exe, (), folder, env, stdin=None, stdout=write_end, stderr=write_end
        ) as program:
            os.close(write_end)
            write_end = None
            copier.start()
            say_mode(Watcher(program, env))
            code = program.wait()
    finally:
        ended.set()
        if copier.is_alive():
            copier.join()
        if write_end is not None:
            os.close(write_end)
        os.close(read_end)
    return report([], code, log_file(folder))


def log_file(folder):
    """Where the demo, started in that folder, keeps its log."""
    return os.path.join(folder, "quarn.log")


def run_on_virtual_display(args, exe, folder, log):
    with Xvfb(*screen_size(args.screen)) as x, Demo(
        exe, os.path.abspath(args.prefix), x.display, folder, log
    ) as demo:
        print(
            "starting %s under Wine on the virtual screen %s (%s), waiting for its window"
            % (os.path.basename(exe), x.display, args.screen),
            flush=True,
        )
        if demo.wait_for_window(60) is None:
            code = demo.wait_for_exit(0)
            print(
                "lumwick.exe %s"
                % (
                    "ended before it showed a window"
                    if code is not None
                    else "showed no window within 60 s, and was ended"
                )
            )
            return report(demo.log_lines(), code, log_file(folder))
        print(
            "its window showed; the screenshot comes after %.0f s, once the square shows the texture's "
            "readable side (at most one more turn)" % args.seconds,
            flush=True,
        )
        say_mode(demo)
        started = time.monotonic()
        shot = None
        while demo.running():
            ran = time.monotonic() - started
            readable = math.cos(picture.angle_at(picture.demo_clock())) <= READABLE_SIDE
            if ran >= args.seconds + 2 * math.pi or (ran >= args.seconds and readable):
                shot = screen.capture(x.display)
                break
            time.sleep(0.01)
        # Without a window manager Wine waits up to 2 s for one to show the full-screen
        # window before it lets the program close it.
        print(
            "pressing Escape after %.1f s; without a window manager Wine takes about 2 s to end the demo"
            % (time.monotonic() - started),
            flush=True,
        )
        demo.press("Escape")
        code = demo.wait_for_exit(10)
        if shot is not None:
            screen.write_png(shot, args.png)
            print("screenshot: %s" % os.path.abspath(args.png))
        # Said before the rest of Wine's session is taken down with the screen.
        return report(demo.log_lines(), code, log_file(folder))
