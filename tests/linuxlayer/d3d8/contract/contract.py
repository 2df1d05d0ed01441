#!/usr/bin/env python3
"""Runs the Direct3D 8 probe (d3d8_probe) and compares its answers with those recorded
from Wine's d3d8 in answers/wine-SCREEN.txt.

    contract.py model PROBE SCREEN            # the host's probe over the Linux layer's model
    contract.py wine PROBE_EXE SCREEN         # the Windows probe under Wine on its own Xvfb screen
    contract.py record PROBE_X64_EXE PROBE_X86_EXE   # record Wine's answers on every screen again

SCREEN is 800x600x16 or 1024x768x24, without a window manager, or either with "-openbox"
after it, the same screen under openbox: the activation moves otherwise with a window
manager, so the cases of a program started behind another application are asked of both;
there the probe (told --window-manager, over Wine and over the model alike) leaves out what
the window manager, at its own pace, rather than Wine decides. The model's answers may
differ from Wine's only where allowed_differences.txt allows it, answer by answer, with the very answers of both under a
reason; an entry that no longer matches fails too, so that the list stays true (the
comparison, which the Win32 contract shares, is tests/linuxlayer/answers_comparison.py).
Wine's own answers must match the recorded ones exactly: a change of Wine shows. "record"
runs the x64 probe on both screens, checks that the x86 probe answers the same, and writes
answers/: review the change with git diff before committing it. The Wine runs use the
build tree's Wine prefix (or the copy of it that CTest gives the test) and the harness
(scripts/harness, on the PYTHONPATH that CTest and scripts/record-d3d8-answers.sh give).
"""

import os
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

from harness import wine  # noqa: E402
from harness.xvfb import screen_size  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
# tests/linuxlayer, for the comparison that both contracts share
sys.path.insert(0, os.path.dirname(os.path.dirname(HERE)))
from answers_comparison import (  # noqa: E402
    check_model,
    check_runtime,
    read_allowances,
    record,
    run_model,
)

OPENBOX = "-openbox"
SCREENS = ("800x600x16", "1024x768x24", "800x600x16" + OPENBOX, "1024x768x24" + OPENBOX)
ALLOWED = os.path.join(HERE, "allowed_differences.txt")
RUN_TIMEOUT = 120  # the first run in a new prefix waits for wineboot


def answers_path(screen):
    return os.path.join(HERE, "answers", "wine-%s.txt" % screen)


def window_manager_argument(screen):
    """The probe's word that the screen has a window manager, which moves the focus itself."""
    return ["--window-manager"] if screen.endswith(OPENBOX) else []


def run_wine(exe, screen):
    """The Windows probe's answers under Wine on a new Xvfb screen of that geometry, under
    openbox or none."""
    with tempfile.TemporaryDirectory() as scratch:
        # Without its debugger, which would wait for someone to attach, a probe that crashes
        # Wine ends at once.
        code, printed = wine.run_on_virtual_screen(
            os.path.abspath(exe),
            ["answers.txt", *window_manager_argument(screen)],
            screen_size(screen.removesuffix(OPENBOX)),
            scratch,
            RUN_TIMEOUT,
            disabled_dlls=("winedbg.exe",),
            openbox=screen.endswith(OPENBOX),
        )
        path = os.path.join(scratch, "answers.txt")
        if code != 0 or not os.path.exists(path):
            raise RuntimeError(
                "%s under Wine on %s failed with %d:\n%s"
                % (os.path.basename(exe), screen, code, printed)
            )
        with open(path, encoding="utf-8") as f:
            return f.read()


def main(args):
    if len(args) == 3 and args[0] == "model" and args[2] in SCREENS:
        allowances = read_allowances(ALLOWED, "screens", SCREENS)
        return check_model(
            answers_path(args[2]),
            run_model(
                args[1],
                ["wine-" + args[2].removesuffix(OPENBOX), *window_manager_argument(args[2])],
            ),
            args[2],
            allowances,
        )
    if len(args) == 3 and args[0] == "wine" and args[2] in SCREENS:
        return check_runtime(
            answers_path(args[2]), run_wine(args[1], args[2]), args[1], args[2]
        )
    if len(args) == 3 and args[0] == "record":
        return record(SCREENS, run_wine, args[1], args[2], answers_path)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
