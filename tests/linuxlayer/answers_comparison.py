"""The comparison that both contracts of the Linux layer make (d3d8/contract/ and
win32/contract/): a probe's answers, lines "key -> answer", held against the runtime's
recorded ones, with a reviewed list of the differences allowed, grouped by their reasons.

A contract's answers come in variants, the conditions they were recorded under (the
Direct3D contract's screens, the Win32 contract's desktops); an allowed difference holds
for the variants its list names in one field ("screens:", "desktops:"), or for all. An
entry that no longer matches a difference fails too, so that the list stays true.
"""

import os
import subprocess
import tempfile

# The reasons an answer of the model may differ for: what the documentation requires where
# the runtime is lenient, or a value of the screen or the machine rather than of the runtime.
REASONS = ("documented:", "machine:")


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
    """One answer that may differ, with the reason of its group."""

    def __init__(self, origin, fields, variant_field, variants, reason):
        self.origin = origin
        self.key = fields.get("key")
        self.variants = fields.get(variant_field, " ".join(variants)).split()
        self.runtime = fields.get("runtime")
        self.model = fields.get("model")
        self.reason = reason
        missing = [name for name in ("key", "runtime", "model") if fields.get(name) is None]
        if missing:
            raise ValueError("%s: no %s" % (origin, ", ".join(missing)))
        unknown = set(self.variants) - set(variants)
        if unknown:
            raise ValueError(
                "%s: no %s %s" % (origin, variant_field.rstrip("s"), ", ".join(sorted(unknown)))
            )


def read_blocks(path, names):
    """(line number, {field: value}) of each block of "field: value" lines, "#" lines being
    comments, a blank line ending each block. A value may go on over lines that start with
    spaces."""
    blocks, fields, start, last = [], {}, 0, None
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines() + [""]
    for number, line in enumerate(lines, 1):
        if line.startswith("#"):
            continue
        if not line.strip():
            if fields:
                blocks.append((start, fields))
            fields, last = {}, None
            continue
        if line.startswith(" ") and last is not None:
            fields[last] += " " + line.strip()
            continue
        name, colon, value = line.partition(":")
        if not colon or name not in names:
            raise ValueError("%s:%d: not a field line: %r" % (path, number, line))
        if not fields:
            start = number
        fields[name], last = value.strip(), name
    return blocks


def read_allowances(path, variant_field, variants, reasons=REASONS):
    """The answers of the list, grouped by reason: a block with a reason alone, then the
    blocks of the answers it covers, up to the next reason. Each reason stands once, starts
    with one of `reasons` and covers at least one answer."""
    allowances, group, seen = [], None, {}
    for start, fields in read_blocks(
        path, ("key", variant_field, "runtime", "model", "reason")
    ):
        origin = "%s:%d" % (path, start)
        if "reason" not in fields:
            if group is None:
                raise ValueError("%s: an answer before any reason" % origin)
            allowances.append(
                Allowance(origin, fields, variant_field, variants, group["reason"])
            )
            group["answers"] += 1
            continue
        if len(fields) > 1:
            raise ValueError(
                "%s: a reason stands in a block of its own, before its answers" % origin
            )
        if group is not None and group["answers"] == 0:
            raise ValueError("%s: the reason covers no answer" % group["origin"])
        reason = fields["reason"]
        if not reason.startswith(reasons):
            raise ValueError(
                "%s: the reason must start with %s: %r"
                % (origin, " or ".join('"%s"' % r for r in reasons), reason)
            )
        if reason in seen:
            raise ValueError(
                "%s: the reason of %s again: list its answers there" % (origin, seen[reason])
            )
        seen[reason] = origin
        group = {"origin": origin, "reason": reason, "answers": 0}
    if group is not None and group["answers"] == 0:
        raise ValueError("%s: the reason covers no answer" % group["origin"])
    return allowances


def differences(expected, actual):
    """(key, expected answer or None, actual answer or None) for every key whose answers
    differ, in the order of the expected lines, then the keys only the actual has."""
    found = [
        (key, answer, actual.get(key))
        for key, answer in expected.items()
        if actual.get(key) != answer
    ]
    found += [(key, None, answer) for key, answer in actual.items() if key not in expected]
    return found


def describe(key, first, second, names=("Wine", "model")):
    """The key and its two answers, each under its name."""
    width = max(len(name) for name in names) + 1
    lines = [key]
    for name, answer in zip(names, (first, second)):
        lines.append(
            "    %-*s %s"
            % (width, name + ":", "(no such answer)" if answer is None else answer)
        )
    return "\n".join(lines)


def compare_model(recorded, model, variant, allowances):
    """The failures: differences no entry allows, and entries for this variant that allow
    nothing (stale)."""
    mine = [a for a in allowances if variant in a.variants]
    used, failures = set(), []
    for key, runtime, answer in differences(recorded, model):
        allowance = next(
            (a for a in mine if a.key == key and a.runtime == runtime and a.model == answer),
            None,
        )
        if allowance is None:
            failures.append(describe(key, runtime, answer))
        else:
            used.add(id(allowance))
    for allowance in mine:
        if id(allowance) not in used:
            failures.append(
                "%s: the allowed difference of %r is no longer there on %s (Wine %r, model %r)"
                % (
                    allowance.origin,
                    allowance.key,
                    variant,
                    recorded.get(allowance.key),
                    model.get(allowance.key),
                )
            )
    return failures


def report(failures, what):
    if failures:
        print("%d difference(s) %s:\n%s" % (len(failures), what, "\n".join(failures)))
        return 1
    return 0


def run_model(probe, args=()):
    """The answers of the host's probe over the model: PROBE ANSWERS_FILE ARGS..."""
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "answers.txt")
        result = subprocess.run(
            [probe, path, *args], capture_output=True, text=True, timeout=60
        )
        if result.returncode != 0:
            raise RuntimeError(
                "the probe failed with %d: %s" % (result.returncode, result.stderr)
            )
        with open(path, encoding="utf-8") as f:
            return parse(f.read(), probe)


# The contracts' three modes, each answering with the exit code.


def check_model(recorded_path, model, variant, allowances):
    """The model's answers against the recorded ones, as the list allows."""
    recorded = read_answers(recorded_path)
    failures = compare_model(recorded, model, variant, allowances)
    print("%d answers of the model compared with Wine's on %s" % (len(recorded), variant))
    return report(failures, "that allowed_differences.txt does not allow")


def check_runtime(recorded_path, live_text, origin, variant):
    """Wine's answers now against the recorded ones, to the letter."""
    recorded = read_answers(recorded_path)
    live = parse(live_text, origin)
    print("%d answers of Wine compared with those recorded on %s" % (len(recorded), variant))
    failures = [
        describe(key, old, new, ("recorded", "Wine now"))
        for key, old, new in differences(recorded, live)
    ]
    return report(
        failures, "from the recorded answers (a change of Wine? see contract.py record)"
    )


def record(variants, run, x64, x86, path_of):
    """Runs both probes in every variant (run(exe, variant) gives the answers' text), writes
    the x64 answers to path_of(variant), and fails where the two architectures differ."""
    failures = []
    for variant in variants:
        text = run(x64, variant)
        other = parse(run(x86, variant), x86)
        failures += [
            "%s on %s" % (describe(key, first, second, ("x64", "x86")), variant)
            for key, first, second in differences(parse(text, x64), other)
        ]
        with open(path_of(variant), "w", encoding="utf-8") as f:
            f.write(text)
        print("recorded %s" % path_of(variant))
    return report(failures, "between the x64 and the x86 probe")
