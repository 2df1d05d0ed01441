"""What the demo's screen should show, and the pixel probes that compare screenshots
with it.

The model is the demo's scene worked out independently here: the 2 x 2 square in the
z = 0 plane, turned about Y by the system clock at 1 rad/s, seen from (0, 1, -4)
looking at the origin through a pi/4 vertical field of view at 4:3, the back buffer
filling the screen. Under Wine the demo's millisecond clock (timeGetTime) counts
CLOCK_MONOTONIC_RAW, so the angle a screenshot should show is known to within the few
milliseconds that a frame takes to reach the screen.

Each check returns a list of failure messages, empty when the screenshots agree.
"""

import math
import time

from .deadline import stretch

CLEAR = (0, 0, 50)
# A 5-bit channel holds 50 as 6 of 31, which reads back as 49; a little more covers
# rounding on the way.
CLEAR_TOLERANCE = 6
# Texels pass through a 16-bit texture or back buffer, and filtering blends neighbours.
TEXTURE_TOLERANCE = 16
# A screenshot shows the last frame presented, drawn up to this long before it was
# taken on an idle machine (a few milliseconds there); a busy one stretches it as it
# stretches the waits (deadline.py), its frames reaching the screen later.
FRAME_LATENCY = 0.25
# How far the square's measured edges may lie from the model's, in pixels.
EDGE_TOLERANCE = 3
# Texture probes need the square turned towards the camera far enough to hit their texels
# (|cos| of the angle). Shots 0.5 rad apart put at least two of five beyond it.
FACING_ENOUGH = 0.5
# Rows that cross the square at every angle, as fractions of the screen height.
SPAN_ROWS = (0.4, 0.5, 0.6)


def demo_clock():
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW)


# The single-precision time factor 0.001, 0x3A83126F: this significand times 2^-33.
TIME_FACTOR_SIGNIFICAND = 0x83126F
TIME_FACTOR_EXPONENT = -33


def angle_at(seconds):
    """The angle the demo draws at that clock reading: milliseconds as a 32-bit count,
    times the single-precision 0.001, the exact product rounded to single precision once
    (to nearest, ties to even). Done in integers: a double cannot hold the product."""
    milliseconds = int(seconds * 1000) % 2**32
    product = milliseconds * TIME_FACTOR_SIGNIFICAND
    dropped = max(0, product.bit_length() - 24)
    kept, rest = product >> dropped, product & ((1 << dropped) - 1)
    if dropped and (rest > 1 << (dropped - 1) or (rest == 1 << (dropped - 1) and kept & 1)):
        kept += 1
    return math.ldexp(kept, TIME_FACTOR_EXPONENT + dropped)


def near(colour, expected, tolerance):
    return all(abs(c - e) <= tolerance for c, e in zip(colour, expected))


def is_clear(colour):
    return near(colour, CLEAR, CLEAR_TOLERANCE)


def _multiply(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def _view_projection():
    """The left-handed look-at from (0, 1, -4) to the origin with Y up, times the
    perspective with a pi/4 vertical field of view, aspect 4:3, near 1 and far 100."""
    k = 1.0 / math.tan(math.pi / 8)
    q = 100.0 / 99.0
    projection = [[k * 3 / 4, 0, 0, 0], [0, k, 0, 0], [0, 0, q, 1], [0, 0, -q, 0]]
    r = math.sqrt(17.0)
    view = [[1, 0, 0, 0], [0, 4 / r, -1 / r, 0], [0, 1 / r, 4 / r, 0], [0, 0, r, 1]]
    return _multiply(view, projection)


VIEW_PROJECTION = _view_projection()
SQUARE = ((-1.0, -1.0), (1.0, -1.0), (1.0, 1.0), (-1.0, 1.0))


def project(x, y, angle, width, height):
    """Screen position of the square's point (x, y) when the square has turned by angle."""
    c, s = math.cos(angle), math.sin(angle)
    v = (x * c, y, -x * s, 1.0)  # rotation about Y, row-vector convention
    clip = [sum(v[i] * VIEW_PROJECTION[i][j] for i in range(4)) for j in range(4)]
    return (clip[0] / clip[3] + 1) / 2 * width, (1 - clip[1] / clip[3]) / 2 * height


def project_texel(tu, tv, angle, width, height):
    """Screen position of texture coordinates (tu, tv): the vertices carry tu = (1 - x) / 2
    and tv = (1 - y) / 2."""
    return project(1 - 2 * tu, 1 - 2 * tv, angle, width, height)


def row_span(angle, width, height, y):
    """(left, right) where screen row y crosses the square's outline, or None."""
    outline = [project(px, py, angle, width, height) for px, py in SQUARE]
    xs = []
    for (x0, y0), (x1, y1) in zip(outline, outline[1:] + outline[:1]):
        if (y0 <= y < y1) or (y1 <= y < y0):
            xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
    return (min(xs), max(xs)) if xs else None


def measured_span(image, y):
    """(left, right) of the pixels on row y that are not the clear colour, or None."""
    xs = [x for x, colour in enumerate(image.row(y)) if not is_clear(colour)]
    return (xs[0], xs[-1] + 1) if xs else None


def border_points(width, height):
    """Named points along the screen's edge, which the square never reaches."""
    right, bottom = width - 3, height - 3
    return (
        ("top-left corner", 2, 2),
        ("top-right corner", right, 2),
        ("bottom-left corner", 2, bottom),
        ("bottom-right corner", right, bottom),
        ("top edge", width // 2, 2),
        ("bottom edge", width // 2, bottom),
        ("left edge", 2, height // 2),
        ("right edge", right, height // 2),
    )


def check_border(image, case):
    failures = []
    for name, x, y in border_points(image.width, image.height):
        colour = image.pixel(x, y)
        if not is_clear(colour):
            failures.append(
                "%s: %s at (%d, %d) is %s, not the clear colour %s +-%d"
                % (case, name, x, y, colour, CLEAR, CLEAR_TOLERANCE)
            )
    return failures


def fit_angle(image):
    """The clock reading, among those the screenshot's moment allows, whose outline
    matches the square's edges on the span rows best; returns (seconds, angle, worst
    edge error in pixels, [(row, measured, expected)])."""
    start, end = image.taken_at
    earliest = start - FRAME_LATENCY * stretch()
    rows = [int(image.height * f) for f in SPAN_ROWS]
    measured = [measured_span(image, y) for y in rows]
    best = None
    for ms in range(int(end * 1000), int(earliest * 1000) - 1, -1):
        angle = angle_at(ms / 1000)
        worst = 0.0
        expected = []
        for y, seen in zip(rows, measured):
            span = row_span(angle, image.width, image.height, y + 0.5)
            expected.append(span)
            if span is None or seen is None:
                worst = math.inf if span != seen else worst
            else:
                worst = max(worst, abs(span[0] - seen[0]), abs(span[1] - seen[1]))
        if best is None or worst < best[2]:
            best = (ms / 1000, angle, worst, list(zip(rows, measured, expected)))
    return best


def _fmt_span(span):
    return "none" if span is None else "%.0f..%.0f" % span


def check_outline(image, case, label):
    """The square's edges on the span rows sit where the clock says they should.
    Returns (failures, fitted angle, how long before the screenshot the frame was drawn)."""
    seconds, angle, worst, rows = fit_angle(image)
    lag = image.taken_at[0] - seconds
    if worst <= EDGE_TOLERANCE:
        return [], angle, lag
    detail = ", ".join(
        "row %d covers %s, model %s" % (y, _fmt_span(seen), _fmt_span(expected))
        for y, seen, expected in rows
    )
    return (
        [
            "%s: %s: the square is not where the clock puts it (best angle %.3f rad, off by %.1f px): %s"
            % (case, label, angle % (2 * math.pi), worst, detail)
        ],
        angle,
        lag,
    )


def facing(angle):
    return abs(math.cos(angle)) >= FACING_ENOUGH


def probe_texels(image, angle, probes):
    """[(name, screen point, colour seen, texture colour)] for each (name, tu, tv, colour)
    probe, at the screen point where the model puts the probe's texture coordinates."""
    seen = []
    for name, tu, tv, expected in probes:
        x, y = (int(c) for c in project_texel(tu, tv, angle, image.width, image.height))
        seen.append((name, (x, y), image.pixel(x, y), expected))
    return seen


def check_texture(image, angle, case, label, probes):
    """Each probe shows its texture colour."""
    return [
        "%s: %s: %s at %s is %s, the texture has %s there (angle %.3f rad)"
        % (case, label, name, point, colour, expected, angle % (2 * math.pi))
        for name, point, colour, expected in probe_texels(image, angle, probes)
        if not near(colour, expected, TEXTURE_TOLERANCE)
    ]


def check_uniform(image, angle, case, label, probes, forbidden):
    """Every probe point shows one colour, neither the clear colour nor any of forbidden.
    Returns (failures, the colour at the first probe)."""
    seen = probe_texels(image, angle, probes)
    first_point, first = seen[0][1], seen[0][2]
    failures = [
        "%s: %s: %s at %s is %s, unlike %s at %s"
        % (case, label, name, point, colour, first, first_point)
        for name, point, colour, _ in seen
        if not near(colour, first, TEXTURE_TOLERANCE)
    ]
    if is_clear(first):
        failures.append("%s: %s: the square shows the clear colour %s" % (case, label, first))
    if any(near(first, colour, TEXTURE_TOLERANCE) for colour in forbidden):
        failures.append(
            "%s: %s: the square shows %s, a colour of the texture" % (case, label, first)
        )
    return failures, first


def changed_pixels(a, b):
    """How many pixels differ between two screenshots on the span rows."""
    count = 0
    for f in SPAN_ROWS:
        y = int(a.height * f)
        count += sum(1 for p, q in zip(a.row(y), b.row(y)) if not near(p, q, CLEAR_TOLERANCE))
    return count


def share_near(image, area, colour, tolerance):
    """The share of the pixels in area (x, y, width, height, clipped to the screen) that
    show colour within tolerance: 1.0 where another window that shows it covers the area."""
    x, y, width, height = area
    left, top = max(0, x), max(0, y)
    right, bottom = min(image.width, x + width), min(image.height, y + height)
    if right <= left or bottom <= top:
        raise ValueError(
            "area %r lies off the %dx%d screen" % (area, image.width, image.height)
        )
    hits = 0
    for row in range(top, bottom):
        hits += sum(1 for p in image.row(row)[left:right] if near(p, colour, tolerance))
    return hits / ((right - left) * (bottom - top))
