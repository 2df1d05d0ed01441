#!/usr/bin/env python3
"""Shows how a stage of scripts/test.sh (or run.sh's build) gets on while it runs, from the
stage's output, and keeps that output whole in the stage's log.

    COMMAND 2>&1 | progress.py STAGE LOG [--append] [--status FILE]

It recognises CMake's configuring ("-- ..."), its build percentages ("[ 45%] Building
..."), CTest's line per finished test (" 12/120 Test #7: name ....   Passed") and what a
script says it does ("fuzz-bmp.sh: running bmp_fuzzer for 60 s (output in ...)"). On a terminal one status line is
rewritten in place: the stage, the build's percentage or the tests done and failed, and
the seconds so far. Elsewhere, as in CI's log, where a line rewritten in place would read
as a heap of carriage returns, the status is a plain line every INTERVAL seconds. Either
way each failed test is named on a line of its own the moment it ends. The status line
is gone when the output ends; the stage's own summary comes after it.

With --status, for stages that run side by side, the status goes to FILE instead,
rewritten each second and removed at the end, for the one line that shows them all
(scripts/test.sh); the failed tests are still named on the output.
"""

import argparse
import os
import re
import select
import sys
import time

INTERVAL = 10
CONFIGURING = re.compile(r"^-- ")
BUILT = re.compile(r"^\[\s*(\d+)%\]")
# The result stands last, before the time: a parameterised test's line names its parameter,
# which may read "...Failed", in between.
TESTED = re.compile(
    r"^\s*(\d+)/(\d+) Test\s+#\d+: (\S+) .*(\sPassed|\*\*\*\D*?)\s+[\d.]+ sec\s*$"
)
SAID = re.compile(r"^[\w-]+\.sh: (.*?)( \(output in .*\))?$")


class Progress:
    def __init__(self, stage, log, terminal, status_file=None):
        self.stage = stage
        self.log = log
        self.terminal = terminal
        self.status_file = status_file
        self.started = time.monotonic()
        self.shown_at = self.started
        self.doing = "starting"
        self.failed = 0

    def status(self):
        return "  %s: %s (%d s)" % (self.stage, self.doing, time.monotonic() - self.started)

    def show(self):
        if self.status_file:
            with open(self.status_file + ".new", "w") as f:
                f.write(self.status().strip())
            os.replace(self.status_file + ".new", self.status_file)
        elif self.terminal:
            sys.stdout.write("\r\033[K" + self.status())
        else:
            sys.stdout.write(self.status() + "\n")
        sys.stdout.flush()
        self.shown_at = time.monotonic()

    def say(self, text):
        """A line of its own, above the status line on a terminal."""
        sys.stdout.write(("\r\033[K" if self.terminal else "") + text + "\n")
        self.show() if self.terminal and not self.status_file else sys.stdout.flush()

    def line(self, text):
        self.log.write(text)
        built = BUILT.match(text)
        tested = TESTED.match(text)
        said = SAID.match(text.rstrip("\n"))
        if built:
            self.doing = "building, %s%%" % built.group(1)
        elif CONFIGURING.match(text):
            self.doing = "configuring"
        elif tested:
            done, total, name, result = tested.groups()
            if result.strip() != "Passed":
                self.failed += 1
                self.say("  %s: FAILED %s" % (self.stage, name))
            self.doing = "%s of %s tests done, %d failed" % (done, total, self.failed)
        elif said:
            self.doing = said.group(1)

    def tick(self):
        if self.terminal or self.status_file or time.monotonic() - self.shown_at >= INTERVAL:
            self.show()

    def end(self):
        if self.status_file:
            if os.path.exists(self.status_file):
                os.remove(self.status_file)
        elif self.terminal:
            sys.stdout.write("\r\033[K")
            sys.stdout.flush()


def main(args):
    parser = argparse.ArgumentParser(
        prog="progress.py",
        description=__doc__,
        formatter_class=argparse.RawDescriptionHelpFormatter,
    )
    parser.add_argument("stage")
    parser.add_argument("log")
    parser.add_argument("--append", action="store_true", help="append to the log")
    parser.add_argument(
        "--status", metavar="FILE", help="write the status to FILE, not to the output"
    )
    args = parser.parse_args(args)
    with open(args.log, "a" if args.append else "w", errors="replace") as log:
        progress = Progress(args.stage, log, sys.stdout.isatty(), args.status)
        pending = b""
        while True:
            ready = select.select([0], [], [], 1.0)[0]
            if ready:
                chunk = os.read(0, 65536)
                if not chunk:
                    break
                pending += chunk
                *lines, pending = pending.split(b"\n")
                for line in lines:
                    progress.line(line.decode(errors="replace") + "\n")
                log.flush()
            progress.tick()
        if pending:
            progress.line(pending.decode(errors="replace"))
        progress.end()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
