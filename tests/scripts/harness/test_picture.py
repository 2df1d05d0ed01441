"""The outline check that the end-to-end runs judge the square by (harness/picture.py), on
screenshots drawn here from the model itself: the square's edges pass within 3 pixels of
where the clock puts them, and an edge 4 pixels off, on either side, fails."""

import unittest
from unittest import mock

from harness import picture

SQUARE = (255, 255, 255)


class ModelShot:
    """A screenshot of the square as the model draws it at one clock reading, each of its
    left and right edges moved by a given number of pixels, on the clear colour."""

    def __init__(self, seconds, left_off, right_off, width=800, height=600):
        self.width, self.height = width, height
        self.taken_at = (seconds, seconds)
        self.angle = picture.angle_at(seconds)
        self.off = (left_off, right_off)

    def row(self, y):
        span = picture.row_span(self.angle, self.width, self.height, y + 0.5)
        if span is None:
            return [picture.CLEAR] * self.width
        left, right = round(span[0]) + self.off[0], round(span[1]) + self.off[1]
        return [SQUARE if left <= x < right else picture.CLEAR for x in range(self.width)]


class OutlineTest(unittest.TestCase):
    # The frame drawn at the moment of the shot: the fit then has only the shot's own angle
    # to choose, and cannot hide an edge's error behind another angle's outline.
    @mock.patch.object(picture, "FRAME_LATENCY", 0)
    def test_passes_within_the_tolerance_and_fails_beyond_it(self):
        # Drawn edges are whole pixels, so each lies up to half a pixel further off.
        for what, left_off, right_off, passes in (
            ("as the model puts it", 0, 0, True),
            ("2 px wider on both sides", -2, 2, True),
            ("2 px to the left", -2, -2, True),
            ("left edge 4 px inwards", 4, 0, False),
            ("right edge 4 px outwards", 0, 4, False),
            ("4 px to the right", 4, 4, False),
            ("4 px narrower on both sides", 4, -4, False),
        ):
            for seconds in (0.6, 2.2, 4.0):  # turned to the right, past edge-on, to the left
                with self.subTest(what, seconds=seconds):
                    shot = ModelShot(seconds, left_off, right_off)
                    failures, angle, lag = picture.check_outline(shot, "case", "shot")
                    self.assertEqual(shot.angle, angle)
                    self.assertEqual(0, lag)
                    self.assertEqual(passes, not failures, failures)
                    if failures:
                        self.assertRegex(failures[0], r"^case: shot: the square is not where")


if __name__ == "__main__":
    unittest.main()
