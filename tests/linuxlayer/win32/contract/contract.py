#!/usr/bin/env python3
"""Runs the Win32 probe (win32_probe) and compares its answers with those recorded from
Wine's user32, kernel32 and winmm in answers/wine-DESKTOP.txt.

    contract.py model PROBE DESKTOP           # the host's probe over the Linux layer's model
    contract.py wine PROBE_EXE DESKTOP        # the Windows probe under Wine on its own Xvfb screen
    contract.py record PROBE_X64_EXE PROBE_X86_EXE   # record Wine's answers on both desktops again

DESKTOP is "bare", an 800x600x16 Xvfb screen without a window manager, or "openbox", the
same under openbox: the focus moves otherwise with a window manager, so the activation
cases are asked of both. The model's answers may differ from Wine's only where
allowed_differences.txt allows it, as in the Direct3D 8 contract (the comparison is
tests/linuxlayer/answers_comparison.py); Wine's own answers must match the recorded ones
exactly. "record" runs the x64 and the x86 probe on both desktops, checks that the two
agree, and writes the x64 answers to answers/: review the change with git diff before
committing it. The Wine runs use the build tree's Wine prefix (or the copy of it that
CTest gives the test) and the harness (scripts/harness, on the PYTHONPATH that CTest and
scripts/record-answers.sh give).
"""

import os
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

from harness import wine  # noqa: E402
from harness.window_manager import Openbox  # noqa: E402
from harness.xvfb import Xvfb  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
# tests/linuxlayer, for the comparison that both contracts share
sys.path.insert(0, os.path.dirname(os.path.dirname(HERE)))
from answers_comparison import (  # noqa: E402
    REASONS,
    check_model,
    check_runtime,
    read_allowances,
    record,
    run_model,
)

DESKTOPS = ("bare", "openbox")
SCREEN = (800, 600, 16)
ALLOWED = os.path.join(HERE, "allowed_differences.txt")
# Besides the documentation and the machine, the model's own marker: the result it gives
# for DefWindowProcA, which a window procedure cannot make up (windows_control.h); and
# the messages that the program's procedure passes on to DefWindowProcA unseen.
WIN32_REASONS = REASONS + ("marker:", "passed on:")
RUN_TIMEOUT = 120  # the first run in a new prefix waits for wineboot


def answers_path(desktop):
    return os.path.join(HERE, "answers", "wine-%s.txt" % desktop)


def run_wine(exe, desktop):
    """The Windows probe's answers under Wine on a new Xvfb screen, under openbox or none."""
    env = wine.environment(disabled_dlls=("winedbg.exe",))
    # A server left by an earlier run belongs to the display that run had.
    wine.wait_for_wine_server(env)
    with tempfile.TemporaryDirectory() as scratch, Xvfb(*SCREEN) as x:
        env["DISPLAY"] = x.display
        window_manager = Openbox(x.display) if desktop == "openbox" else None
        try:
            # Without its debugger, which would wait for someone to attach, a probe that
            # crashes Wine ends at once.
            code, printed = wine.run(
                os.path.abspath(exe), ["answers.txt"], scratch, env, RUN_TIMEOUT
            )
        finally:
            wine.wait_for_wine_server(env)
            if window_manager is not None:
                window_manager.stop()
        path = os.path.join(scratch, "answers.txt")
        if code != 0 or not os.path.exists(path):
            raise RuntimeError(
                "%s under Wine on %s failed with %d:\n%s"
                % (os.path.basename(exe), desktop, code, printed)
            )
        with open(path, encoding="utf-8") as f:
            return f.read()


def main(args):
    if len(args) == 3 and args[0] == "model" and args[2] in DESKTOPS:
        allowances = read_allowances(ALLOWED, "desktops", DESKTOPS, WIN32_REASONS)
        return check_model(answers_path(args[2]), run_model(args[1]), args[2], allowances)
    if len(args) == 3 and args[0] == "wine" and args[2] in DESKTOPS:
        return check_runtime(
            answers_path(args[2]), run_wine(args[1], args[2]), args[1], args[2]
        )
    if len(args) == 3 and args[0] == "record":
        return record(DESKTOPS, run_wine, args[1], args[2], answers_path)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
