#!/usr/bin/env python3
"""Runs the Direct3D 8 probe (d3d8_probe) and compares its answers with those recorded
from Wine's d3d8 in answers/wine-SCREEN.txt.

    contract.py model PROBE SCREEN            # the host's probe over the Linux layer's model
    contract.py wine PROBE_EXE SCREEN         # the Windows probe under Wine on its own Xvfb screen
    contract.py record PROBE_X64_EXE PROBE_X86_EXE   # record Wine's answers on both screens again

SCREEN is 800x600x16 or 1024x768x24. The model's answers may differ from Wine's only where
allowed_differences.txt allows it, entry by entry, with the very answers of both and a
reason; an entry that no longer matches fails too, so that the list stays true. Wine's own
answers must match the recorded ones exactly: a change of Wine shows. "record" runs the x64
probe on both screens, checks that the x86 probe answers the same, and writes answers/:
review the change with git diff before committing it. The Wine runs use the build tree's
Wine prefix (or the copy of it that CTest gives the test) and the harness (scripts/harness, on the PYTHONPATH that CTest and
scripts/record-d3d8-answers.sh give).
"""

import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

from harness import wine  # noqa: E402
from harness.xvfb import screen_size  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCREENS = ("800x600x16", "1024x768x24")
ALLOWED = os.path.join(HERE, "allowed_differences.txt")
# The reasons an answer of the model may differ for: what the documentation requires where
# Wine is lenient, or a value of the screen or the machine rather than of the runtime.
REASONS = ("documented:", "machine:")
RUN_TIMEOUT = 120  # the first run in a new prefix waits for wineboot


def answers_path(screen):
    return os.path.join(HERE, "answers", "wine-%s.txt" % screen)


def parse(text, origin):
    """{key: answer} of the probe's lines "key -> answer", in their order."""
    answers = {}
    for number, line in enumerate(text.splitlines(), 1):
        key, arrow, answer = line.partition(" -> ")
        if not arrow or key in answers:
            raise ValueError("%s:%d: not a line of unique key: %r" % (origin, number, line))
        answers[key] = answer
    return answers


def read_answers(path):
    with open(path, encoding="utf-8") as f:
        return parse(f.read(), path)


class Allowance:
    def __init__(self, origin, fields):
        self.origin = origin
        self.key = fields.get("key")
        self.screens = fields.get("screens", " ".join(SCREENS)).split()
        self.runtime = fields.get("runtime")
        self.model = fields.get("model")
        self.reason = fields.get("reason", "")
        missing = [name for name in ("key", "runtime", "model") if fields.get(name) is None]
        if missing:
            raise ValueError("%s: no %s" % (origin, ", ".join(missing)))
        if not self.reason.startswith(REASONS):
            raise ValueError("%s: the reason must start with %s: %r"
                             % (origin, " or ".join('"%s"' % r for r in REASONS), self.reason))
        unknown = set(self.screens) - set(SCREENS)
        if unknown:
            raise ValueError("%s: no screen %s" % (origin, ", ".join(sorted(unknown))))


def read_allowances(path):
    """The entries of the list: blocks of "field: value" lines, "#" lines being comments,
    a blank line ending each block. A value may go on over lines that start with spaces."""
    allowances, fields, start, last = [], {}, 0, None
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines() + [""]
    for number, line in enumerate(lines, 1):
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                allowances.append(Allowance("%s:%d" % (path, start), fields))
            fields, last = {}, None
            continue
        if line.startswith(" ") and last is not None:
            fields[last] += " " + line.strip()
            continue
        name, colon, value = line.partition(":")
        if not colon or name not in ("key", "screens", "runtime", "model", "reason"):
            raise ValueError("%s:%d: not a field line: %r" % (path, number, line))
        if not fields:
            start = number
        fields[name], last = value.strip(), name
    return allowances


def differences(expected, actual):
    """(key, expected answer or None, actual answer or None) for every key whose answers
    differ, in the order of the expected lines, then the keys only the actual has."""
    found = [(key, answer, actual.get(key)) for key, answer in expected.items() if actual.get(key) != answer]
    found += [(key, None, answer) for key, answer in actual.items() if key not in expected]
    return found


def describe(key, first, second, names=("Wine", "model")):
    """The key and its two answers, each under its name."""
    width = max(len(name) for name in names) + 1
    lines = [key]
    for name, answer in zip(names, (first, second)):
        lines.append("    %-*s %s" % (width, name + ":", "(no such answer)" if answer is None else answer))
    return "\n".join(lines)


def compare_model(recorded, model, screen, allowances):
    """The failures: differences no entry allows, and entries for this screen that allow
    nothing (stale)."""
    mine = [a for a in allowances if screen in a.screens]
    used, failures = set(), []
    for key, runtime, answer in differences(recorded, model):
        allowance = next((a for a in mine if a.key == key and a.runtime == runtime and a.model == answer), None)
        if allowance is None:
            failures.append(describe(key, runtime, answer))
        else:
            used.add(id(allowance))
    for allowance in mine:
        if id(allowance) not in used:
            failures.append("%s: the allowed difference of %r is no longer there on %s (Wine %r, model %r)"
                            % (allowance.origin, allowance.key, screen, recorded.get(allowance.key),
                               model.get(allowance.key)))
    return failures


def run_model(probe, screen):
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "answers.txt")
        result = subprocess.run([probe, path, "wine-" + screen], capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            raise RuntimeError("the probe failed with %d: %s" % (result.returncode, result.stderr))
        with open(path, encoding="utf-8") as f:
            return parse(f.read(), probe)


def run_wine(exe, screen):
    """The Windows probe's answers under Wine on a new Xvfb screen of that geometry."""
    with tempfile.TemporaryDirectory() as scratch:
        # Without its debugger, which would wait for someone to attach, a probe that crashes
        # Wine ends at once.
        code, printed = wine.run_on_virtual_screen(os.path.abspath(exe), ["answers.txt"], screen_size(screen),
                                                   scratch, RUN_TIMEOUT, disabled_dlls=("winedbg.exe",))
        path = os.path.join(scratch, "answers.txt")
        if code != 0 or not os.path.exists(path):
            raise RuntimeError("%s under Wine on %s failed with %d:\n%s" % (os.path.basename(exe), screen, code, printed))
        with open(path, encoding="utf-8") as f:
            return f.read()


def report(failures, what):
    if failures:
        print("%d difference(s) %s:\n%s" % (len(failures), what, "\n".join(failures)))
        return 1
    return 0


def main(args):
    if len(args) == 3 and args[0] == "model" and args[2] in SCREENS:
        recorded = read_answers(answers_path(args[2]))
        failures = compare_model(recorded, run_model(args[1], args[2]), args[2], read_allowances(ALLOWED))
        print("%d answers of the model compared with Wine's on %s" % (len(recorded), args[2]))
        return report(failures, "that allowed_differences.txt does not allow")
    if len(args) == 3 and args[0] == "wine" and args[2] in SCREENS:
        recorded = read_answers(answers_path(args[2]))
        live = parse(run_wine(args[1], args[2]), args[1])
        print("%d answers of Wine compared with those recorded on %s" % (len(recorded), args[2]))
        failures = [describe(key, old, new, ("recorded", "Wine now")) for key, old, new in differences(recorded, live)]
        return report(failures, "from the recorded answers (a change of Wine? see contract.py record)")
    if len(args) == 3 and args[0] == "record":
        failures = []
        for screen in SCREENS:
            text = run_wine(args[1], screen)
            other = parse(run_wine(args[2], screen), args[2])
            failures += ["%s on %s" % (describe(key, x64, x86, ("x64", "x86")), screen)
                         for key, x64, x86 in differences(parse(text, args[1]), other)]
            with open(answers_path(screen), "w", encoding="utf-8") as f:
                f.write(text)
            print("recorded %s" % answers_path(screen))
        return report(failures, "between the x64 and the x86 probe")
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
