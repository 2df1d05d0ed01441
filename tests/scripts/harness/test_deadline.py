"""The harness's waits on a loaded machine (harness/deadline.py): the allowance grows with
the runnable tasks per processor, up to its bound, and with LUMWICK_WAIT_SCALE, never
shrinks below what an idle machine gets, and a scale that is not a number is refused."""

import unittest

from harness import deadline


class StretchTest(unittest.TestCase):
    def test_grows_with_the_load_and_the_scale(self):
        for what, load, environ, factor in (
            ("idle", 0.2, {}, 1.0),
            ("one task per processor", 8.0, {}, 1.0),
            ("three per processor", 24.0, {}, 3.0),
            ("starved: at the bound", 800.0, {}, deadline.MAX_LOAD_STRETCH),
            ("a slow runner", 0.2, {deadline.SCALE_VARIABLE: "2.5"}, 2.5),
            ("both", 16.0, {deadline.SCALE_VARIABLE: "3"}, 6.0),
        ):
            with self.subTest(what):
                self.assertAlmostEqual(
                    factor,
                    deadline.stretch(environ, lambda: (load, 0.0, 0.0), lambda: 8),
                )

    def test_refuses_a_scale_that_is_no_positive_number(self):
        for text in ("fast", "0", "-2", "nan"):
            with self.subTest(text), self.assertRaisesRegex(ValueError, "LUMWICK_WAIT_SCALE"):
                deadline.stretch({deadline.SCALE_VARIABLE: text}, lambda: (0, 0, 0), lambda: 1)

    def test_a_deadline_allows_the_stretched_time(self):
        wait = deadline.Deadline(10, factor=3)
        self.assertEqual(30, wait.seconds)
        self.assertFalse(wait.passed())
        self.assertGreater(wait.left(), 29)
        self.assertTrue(deadline.Deadline(0, factor=3).passed())
        self.assertEqual(0, deadline.Deadline(0, factor=3).left())


if __name__ == "__main__":
    unittest.main()
