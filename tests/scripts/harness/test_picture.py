"""The picture checks that the end-to-end runs judge the square by (harness/picture.py), on
screenshots drawn here: the outline from the model itself, its edges passing within 3
pixels of where the clock puts them and failing 4 pixels off, on either side, and at its
tolerance's own edge; the outline of a row through a vertex; the clear colour and the
texture's colours each just inside and just outside their tolerance; the angle's rounding,
ties to even, against the single-precision product; and the share of an area in one
colour, by which a run sees another window in front of the demo."""

import math
import struct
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

    def test_a_busy_machine_stretches_the_frames_age(self):
        # The frame drawn 0.5 s before the shot: twice what an idle machine allows.
        shot = ModelShot(2.2, 0, 0)
        shot.taken_at = (2.7, 2.7)
        for factor, passes in ((1.0, False), (2.1, True)):
            with self.subTest(factor=factor), mock.patch.object(
                picture, "stretch", return_value=factor
            ):
                failures, angle, lag = picture.check_outline(shot, "case", "shot")
                self.assertEqual(passes, not failures, failures)
                if passes:
                    self.assertAlmostEqual(0.5, lag, places=2)

    def test_the_tolerance_holds_its_own_edge(self):
        shot = ModelShot(0.6, 0, 0)
        for worst, passes in (
            (picture.EDGE_TOLERANCE, True),
            (picture.EDGE_TOLERANCE + 0.01, False),
        ):
            with self.subTest(worst=worst), mock.patch.object(
                picture, "fit_angle", return_value=(0.6, 0.6, worst, [])
            ):
                self.assertEqual(passes, not picture.check_outline(shot, "case", "shot")[0])

    def test_a_row_through_a_vertex_crosses_the_outline_where_the_rows_below_do(self):
        # A vertex between the highest and the lowest has an edge above it and one below,
        # so the rows next to it cross the outline where its own row does.
        for seconds in (0.6, 2.2, 4.0):
            angle = picture.angle_at(seconds)
            corners = [picture.project(x, y, angle, 800, 600) for x, y in picture.SQUARE]
            heights = sorted(y for _, y in corners)
            for x, y in corners:
                if y in (heights[0], heights[-1]):
                    continue
                with self.subTest(seconds=seconds, vertex=(x, y)):
                    through = picture.row_span(angle, 800, 600, y)
                    below = picture.row_span(angle, 800, 600, y + 1e-7)
                    self.assertIsNotNone(through)
                    self.assertAlmostEqual(below[0], through[0], places=4)
                    self.assertAlmostEqual(below[1], through[1], places=4)


class Flat:
    """A screenshot of one colour."""

    width, height = 800, 600

    def __init__(self, colour):
        self.colour = colour

    def pixel(self, x, y):
        return self.colour


def off_by(colour, step):
    """The colour with each channel moved by step, towards the middle of its range."""
    return tuple(c + step if c < 128 else c - step for c in colour)


class ColourTest(unittest.TestCase):
    PROBES = (("centre", 0.5, 0.5, (200, 100, 30)), ("corner", 0.1, 0.1, (200, 100, 30)))
    FORBIDDEN = ((250, 140, 20), (10, 160, 160))

    # The tolerances as the end-to-end runs need them, written out: the clear colour's covers
    # a 5-bit channel's rounding (50 reads back as 49) but not its next level (41 or 58);
    # the texture's, a 16-bit texel and a little filtering.
    def test_the_clear_colour_within_its_tolerance(self):
        tolerance = 6
        for channel in range(3):
            for step, clear in (
                (tolerance, True),
                (-tolerance, True),
                (tolerance + 1, False),
                (-tolerance - 1, False),
            ):
                colour = list(picture.CLEAR)
                colour[channel] += step
                if colour[channel] < 0:
                    continue
                with self.subTest(channel=channel, step=step):
                    self.assertEqual(clear, picture.is_clear(tuple(colour)))
                    border = picture.check_border(Flat(tuple(colour)), "case")
                    self.assertEqual(clear, not border, border)
        for level in (41, 58):
            with self.subTest(blue=level):
                self.assertFalse(picture.is_clear((0, 0, level)))

    def test_the_texture_colours_within_their_tolerance(self):
        expected = self.PROBES[0][3]
        for step, passes in ((16, True), (17, False)):
            with self.subTest(step=step):
                failures = picture.check_texture(
                    Flat(off_by(expected, step)), 0.0, "case", "shot", self.PROBES
                )
                self.assertEqual(passes, not failures, failures)
                if failures:
                    self.assertRegex(failures[0], r"^case: shot: centre at .* the texture has")

    def test_an_untextured_square_shows_no_colour_of_the_texture(self):
        tolerance = 16
        for what, colour, said in (
            ("white, as Wine draws it", (255, 255, 255), None),
            ("a texture colour", self.FORBIDDEN[1], "a colour of the texture"),
            ("near one", off_by(self.FORBIDDEN[0], tolerance), "a colour of the texture"),
            ("just beyond it", off_by(self.FORBIDDEN[0], tolerance + 1), None),
            ("the clear colour", picture.CLEAR, "the clear colour"),
            ("the clear colour as a 16-bit screen shows it", (0, 0, 49), "the clear colour"),
        ):
            with self.subTest(what):
                failures, first = picture.check_uniform(
                    Flat(colour), 0.0, "case", "shot", self.PROBES, self.FORBIDDEN
                )
                self.assertEqual(colour, first)
                if said is None:
                    self.assertEqual([], failures)
                else:
                    self.assertEqual(1, len(failures), failures)
                    self.assertIn(said, failures[0])


def single(value):
    """The double rounded to single precision, to nearest, ties to even."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


class AngleTest(unittest.TestCase):
    def test_rounds_the_product_once_to_nearest_with_ties_to_even(self):
        factor = math.ldexp(picture.TIME_FACTOR_SIGNIFICAND, picture.TIME_FACTOR_EXPONENT)
        self.assertEqual(single(0.001), factor)

        # The exact product ties only at 3 * 2^k ms, where it keeps an even significand: a
        # rounding of ties upwards or to odd would add one unit.
        for k in (0, 5, 20):
            product = 3 * 2**k * picture.TIME_FACTOR_SIGNIFICAND
            dropped = product.bit_length() - 24
            self.assertEqual(1 << (dropped - 1), product % (1 << dropped))
            self.assertEqual(0, (product >> dropped) % 2)
        ties = [3 * 2**k for k in (0, 5, 20)]
        # Below 2^29 ms the product is exact in a double, which then rounds it once.
        for ms in ties + [1, 999, 1000, 123457, 6283, (1 << 29) - 1]:
            with self.subTest(ms=ms):
                self.assertEqual(single(ms * factor), picture.angle_at((ms + 0.5) / 1000))
        self.assertEqual(
            picture.angle_at(0.0005),
            picture.angle_at((2**32 + 0.5) / 1000),
            "wraps at 2^32 ms",
        )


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
