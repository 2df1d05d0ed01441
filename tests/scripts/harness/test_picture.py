"""The outline check that the end-to-end runs judge the square by (harness/picture.py), on
screenshots drawn here from the model itself: the square's edges pass within 3 pixels of
where the clock puts them, and an edge 4 pixels off, on either side, fails. And the share
of an area in one colour, by which a run sees another window in front of the demo."""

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


class Painted:
    """A screenshot of the clear colour with one rectangle (x, y, width, height) painted."""

    def __init__(self, painted, colour, width=64, height=48):
        self.width, self.height = width, height
        self.painted, self.colour = painted, colour

    def row(self, y):
        x0, y0, w, h = self.painted
        inside = y0 <= y < y0 + h
        return [
            self.colour if inside and x0 <= x < x0 + w else picture.CLEAR
            for x in range(self.width)
        ]


class ShareNearTest(unittest.TestCase):
    WHITE = (255, 255, 255)

    def test_counts_the_area_alone_within_the_tolerance(self):
        off_white = (255 - picture.CLEAR_TOLERANCE, 255, 255)
        for what, painted, colour, area, share in (
            ("the area painted whole", (8, 8, 16, 16), self.WHITE, (8, 8, 16, 16), 1.0),
            ("within the tolerance", (8, 8, 16, 16), off_white, (8, 8, 16, 16), 1.0),
            ("beyond it", (8, 8, 16, 16), (200, 255, 255), (8, 8, 16, 16), 0.0),
            ("half of the area painted", (8, 8, 8, 16), self.WHITE, (8, 8, 16, 16), 0.5),
            ("painted beside the area", (0, 0, 8, 8), self.WHITE, (8, 8, 16, 16), 0.0),
            (
                "an area beyond the screen, clipped",
                (56, 40, 8, 8),
                self.WHITE,
                (56, 40, 20, 20),
                1.0,
            ),
        ):
            with self.subTest(what):
                shot = Painted(painted, colour)
                self.assertEqual(
                    share, picture.share_near(shot, area, self.WHITE, picture.CLEAR_TOLERANCE)
                )

    def test_an_area_off_the_screen_is_an_error(self):
        with self.assertRaises(ValueError):
            picture.share_near(Painted((0, 0, 1, 1), self.WHITE), (64, 0, 8, 8), self.WHITE, 0)


if __name__ == "__main__":
    unittest.main()
