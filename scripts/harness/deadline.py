"""The one deadline of each wait of the harness, which a loaded machine stretches.

Every wait is for a condition (a window, a frame, an exit, a server gone) and allows what
an idle machine needs with a wide margin. On a machine whose processors are busy with
other work every step takes longer in proportion, so the allowance is multiplied by the
runnable tasks per processor (the load average over the last minute, at least 1, at most
MAX_LOAD_STRETCH), and by LUMWICK_WAIT_SCALE when it is set (a slow runner: 3). A tool
that a wait calls (xdotool, xwd, wineserver) gets what is left of that deadline, never a
fixed timeout of its own.
"""

import os
import time

SCALE_VARIABLE = "LUMWICK_WAIT_SCALE"
# Beyond this many runnable tasks per processor a run is starved rather than slow, and a
# wait that long would only hide it.
MAX_LOAD_STRETCH = 4.0


def stretch(environ=None, load=os.getloadavg, processors=os.cpu_count):
    """The factor by which this machine stretches a wait now."""
    environ = os.environ if environ is None else environ
    text = environ.get(SCALE_VARIABLE, "1")
    try:
        scale = float(text)
    except ValueError:
        scale = 0.0
    if not scale > 0:
        raise ValueError("%s=%r is not a positive number" % (SCALE_VARIABLE, text))
    busy = load()[0] / (processors() or 1)
    return min(max(1.0, busy), MAX_LOAD_STRETCH) * scale


class Deadline:
    """A wait's end: Deadline(seconds) allows the seconds, stretched as this machine needs
    now; seconds says how long that is, in the messages of a wait that ran out."""

    def __init__(self, seconds, factor=None):
        self.seconds = seconds * (stretch() if factor is None else factor)
        self.end = time.monotonic() + self.seconds

    def left(self):
        return max(0.0, self.end - time.monotonic())

    def passed(self):
        return time.monotonic() >= self.end
