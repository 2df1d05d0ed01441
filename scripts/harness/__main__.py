"""The harness's tools, as the scripts start them:

    python3 scripts/harness run EXE PREFIX ...      the demo for a few seconds, with a screenshot (run.py)
    python3 scripts/harness record EXE PREFIX PNG   an animated PNG of it (record.py)
    python3 scripts/harness soak EXE PREFIX         a long run and its memory (soak.py)

Each tool's --help says more.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
if not __package__:
    # Started as a folder, the package's own folder heads the path; its parent does
    # instead, so that the package imports as harness, as it does for every other user.
    sys.path[0] = os.path.dirname(os.path.abspath(sys.path[0]))

from harness import record, run, soak  # noqa: E402

TOOLS = {"run": run, "record": record, "soak": soak}


def main(args):
    if not args or args[0] not in TOOLS:
        print(__doc__, file=sys.stderr)
        return 2
    return TOOLS[args[0]].main(args[0], args[1:])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
