"""The comparison that both contracts make, on answers and lists made here: a probe's lines
are read with each key once; each reason of a list stands once with the answers it covers,
a list out of that shape is refused at its line, a value goes on over indented lines; the
model's comparison fails both ways, on a difference that no answer allows (Wine's answer
and the model's both held to the entry, an answer that only one side gives a difference
too) and on a listed answer that no longer differs; the live check fails on any change of
Wine, answers gone or new; and the recording fails where the architectures differ."""

import contextlib
import io
import os
import tempfile
import unittest

from answers_comparison import (
    check_runtime,
    compare_model,
    parse,
    read_allowances,
    record,
    run_model,
)

VARIANTS = ("small", "large")
REASON = "reason: machine: no reference device\n"
CAPS = "key: caps: REF\nruntime: D3D_OK\nmodel: NOTAVAILABLE\n"
CHECK = "key: check: REF\nruntime: D3D_OK\nmodel: NOTAVAILABLE\n"
SDK = "reason: documented: one SDK version\n\nkey: create: 219\nvariants: small\nruntime: an object\nmodel: null\n"


def blocks(*texts):
    return "\n".join(texts)


class AllowedDifferences(unittest.TestCase):
    def read(self, text):
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "allowed_differences.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            return read_allowances(path, "variants", VARIANTS)

    def test_each_answer_takes_the_reason_of_its_group(self):
        allowances = self.read(blocks(REASON, CAPS, CHECK, SDK))
        self.assertEqual(
            [(a.key, a.variants, a.reason) for a in allowances],
            [
                ("caps: REF", ["small", "large"], "machine: no reference device"),
                ("check: REF", ["small", "large"], "machine: no reference device"),
                ("create: 219", ["small"], "documented: one SDK version"),
            ],
        )

    def test_a_list_out_of_shape_is_refused_at_its_line(self):
        for text, error in [
            (blocks("reason: no reference device\n", CAPS), ":1: the reason must start with"),
            (blocks(CAPS, REASON, CHECK), ":1: an answer before any reason"),
            (
                blocks(REASON, CAPS, "reason: documented: another\n"),
                ":7: the reason covers no answer",
            ),
            (
                blocks(REASON, "reason: documented: another\n", CAPS),
                ":1: the reason covers no answer",
            ),
            (blocks(REASON, CAPS, REASON, CHECK), ":7: the reason of .*:1 again"),
            (REASON + CAPS, ":1: a reason stands in a block of its own"),
            (REASON + "key: caps: REF\n", ":1: a reason stands in a block of its own"),
            (blocks(REASON, CAPS.replace("runtime: D3D_OK\n", "")), ":3: no runtime"),
        ]:
            with self.subTest(text=text), self.assertRaisesRegex(ValueError, error):
                self.read(text)

    def test_the_comparison_fails_both_ways(self):
        allowances = self.read(blocks(REASON, CAPS))
        recorded = {"caps: REF": "D3D_OK", "caps: HAL": "D3D_OK"}
        allowed = {"caps: REF": "NOTAVAILABLE", "caps: HAL": "D3D_OK"}
        self.assertEqual(compare_model(recorded, allowed, "small", allowances), [])
        unlisted = compare_model(
            recorded, dict(allowed, **{"caps: HAL": "NOTAVAILABLE"}), "small", allowances
        )
        self.assertEqual([failure.splitlines()[0] for failure in unlisted], ["caps: HAL"])
        stale = compare_model(recorded, recorded, "small", allowances)
        self.assertEqual(len(stale), 1)
        self.assertIn(
            "the allowed difference of 'caps: REF' is no longer there on small", stale[0]
        )

    def test_a_value_goes_on_over_indented_lines_whatever_they_start_with(self):
        long = (
            "key: caps: REF\nruntime: D3D_OK, then\n  # of levels 2\nmodel: NOT\n AVAILABLE\n"
        )
        (allowance,) = self.read(blocks(REASON, long))
        self.assertEqual("D3D_OK, then # of levels 2", allowance.runtime)
        self.assertEqual("NOT AVAILABLE", allowance.model)

    def test_an_unknown_variant_is_refused(self):
        for text, error in [
            (
                blocks(REASON, CAPS.replace("key:", "variants: huge\nkey:")),
                ":3: no variant huge",
            ),
            (
                blocks(REASON, CAPS.replace("key:", "variants: small Small\nkey:")),
                "no variant Small",
            ),
        ]:
            with self.subTest(text=text), self.assertRaisesRegex(ValueError, error):
                self.read(text)

    def test_an_entry_holds_wines_answer_as_well_as_the_models(self):
        allowances = self.read(blocks(REASON, CAPS))
        for what, recorded, model, failing in (
            ("as listed", {"caps: REF": "D3D_OK"}, {"caps: REF": "NOTAVAILABLE"}, []),
            (
                "Wine's answer another",
                {"caps: REF": "D3DERR_INVALIDCALL"},
                {"caps: REF": "NOTAVAILABLE"},
                ["caps: REF", "stale"],
            ),
            (
                "the model's another",
                {"caps: REF": "D3D_OK"},
                {"caps: REF": "D3DERR_NOTFOUND"},
                ["caps: REF", "stale"],
            ),
        ):
            with self.subTest(what):
                failures = compare_model(recorded, model, "small", allowances)
                self.assertEqual(
                    failing,
                    [
                        "stale" if "no longer there" in f else f.splitlines()[0]
                        for f in failures
                    ],
                )

    def test_an_entry_holds_only_on_its_variants(self):
        allowances = self.read(SDK)
        recorded, model = {"create: 219": "an object"}, {"create: 219": "null"}
        self.assertEqual([], compare_model(recorded, model, "small", allowances))
        self.assertEqual(
            ["create: 219"],
            [f.splitlines()[0] for f in compare_model(recorded, model, "large", allowances)],
        )

    def test_an_answer_that_only_one_side_gives_is_a_difference(self):
        recorded = {"caps: HAL": "D3D_OK", "caps: REF": "D3D_OK"}
        for what, model, key, wine, ours in (
            ("only Wine's", {"caps: HAL": "D3D_OK"}, "caps: REF", "D3D_OK", "(no such answer)"),
            (
                "only the model's",
                dict(recorded, **{"caps: SW": "D3D_OK"}),
                "caps: SW",
                "(no such answer)",
                "D3D_OK",
            ),
        ):
            with self.subTest(what):
                (failure,) = compare_model(recorded, model, "small", [])
                self.assertEqual(
                    [key, "    Wine:  " + wine, "    model: " + ours], failure.splitlines()
                )


class Parse(unittest.TestCase):
    def test_reads_each_key_once_in_order(self):
        self.assertEqual(
            [("a: f(1)", "0"), ("a: g()", "x -> y"), ("b: f(1)", "")],
            list(parse("a: f(1) -> 0\na: g() -> x -> y\nb: f(1) -> \n", "probe").items()),
        )

    def test_refuses_a_repeated_key_or_a_line_without_an_answer(self):
        for text, line in (
            ("a: f(1) -> 0\nb: f(1) -> 0\na: f(1) -> 0\n", 3),
            ("a: f(1) -> 0\na: f(1) -> 1\n", 2),
            ("a: f(1) -> 0\na crash\n", 2),
            ("a: f(1) ->0\n", 1),
        ):
            with self.subTest(text=text), self.assertRaisesRegex(
                ValueError, "^answers.txt:%d: not a line of unique key" % line
            ):
                parse(text, "answers.txt")


class ModelRun(unittest.TestCase):
    def test_a_probe_that_failed_is_no_answer(self):
        with tempfile.TemporaryDirectory() as scratch:
            probe = os.path.join(scratch, "probe")
            for code, answers in ((0, {"a: f(1)": "0"}), (3, None)):
                with self.subTest(code=code):
                    with open(probe, "w") as f:
                        f.write(
                            '#!/bin/sh\necho "a: f(1) -> 0" > "$1"\necho refused >&2\nexit %d\n'
                            % code
                        )
                    os.chmod(probe, 0o755)
                    if answers is not None:
                        self.assertEqual(answers, run_model(probe))
                        continue
                    with self.assertRaisesRegex(
                        RuntimeError, "the probe failed with 3: refused"
                    ):
                        run_model(probe)


def printed(function, *args):
    """(function's result, what it printed)."""
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        return function(*args), out.getvalue()


class LiveCheck(unittest.TestCase):
    RECORDED = "a: f(1) -> 0\na: g() -> 1\n"

    def check(self, live):
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "wine-small.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write(self.RECORDED)
            return printed(check_runtime, path, live, "probe.exe", "small")

    def test_fails_on_any_change_of_wines_answers(self):
        for what, live, said in (
            ("the same", self.RECORDED, None),
            ("one changed", "a: f(1) -> 0\na: g() -> 2\n", "    Wine now: 2"),
            ("one gone", "a: f(1) -> 0\n", "    Wine now: (no such answer)"),
            ("one new", self.RECORDED + "a: h() -> 3\n", "    recorded: (no such answer)"),
        ):
            with self.subTest(what):
                status, out = self.check(live)
                self.assertEqual(0 if said is None else 1, status, out)
                if said is not None:
                    self.assertIn("1 difference(s) from the recorded answers", out)
                    self.assertIn(said, out)


class Recording(unittest.TestCase):
    def record(self, answers):
        """record() over a stand-in probe whose answers are answers[(exe, variant)]."""
        with tempfile.TemporaryDirectory() as scratch:
            path_of = lambda variant: os.path.join(scratch, variant + ".txt")
            status, out = printed(
                record,
                VARIANTS,
                lambda exe, variant: answers[exe, variant],
                "x64",
                "x86",
                path_of,
            )
            written = {}
            for variant in VARIANTS:
                with open(path_of(variant), encoding="utf-8") as f:
                    written[variant] = f.read()
            return status, out, written

    def test_writes_the_answers_and_fails_where_the_architectures_differ(self):
        same = "a: f(1) -> 0\n"
        for what, x86_small, said in (
            ("the same", same, None),
            ("an answer of its own", "a: f(1) -> 1\n", "    x86: 1"),
            ("a key only x64 answers", "", "    x86: (no such answer)"),
            ("a key only x86 answers", same + "a: g() -> 0\n", "    x64: (no such answer)"),
        ):
            with self.subTest(what):
                status, out, written = self.record(
                    {
                        ("x64", "small"): same,
                        ("x86", "small"): x86_small,
                        ("x64", "large"): same,
                        ("x86", "large"): same,
                    }
                )
                self.assertEqual({"small": same, "large": same}, written)
                self.assertEqual(0 if said is None else 1, status, out)
                if said is not None:
                    self.assertIn("1 difference(s) between the x64 and the x86 probe", out)
                    self.assertIn(said, out)
                    self.assertIn("on small", out)


if __name__ == "__main__":
    unittest.main()
