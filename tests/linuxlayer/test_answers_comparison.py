"""The contracts' lists of allowed differences, on lists made here: each reason stands once
with the answers it covers, a list out of that shape is refused at its line, and the
comparison fails both ways, on a difference that no answer allows and on a listed answer
that no longer differs."""

import os
import tempfile
import unittest

from answers_comparison import compare_model, read_allowances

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


if __name__ == "__main__":
    unittest.main()
