"""What the run tool says of the demo's drawing from the screen's mode (harness/mode.py):
full screen only for 800x600 in 16-bit colour, the device's mode; any other size or depth
is the windowed fallback, and the line names the screen it covers."""

import unittest

from harness import mode


class DescribeTest(unittest.TestCase):
    def test_full_screen_only_in_the_devices_mode(self):
        for screen, full_screen in (
            ((800, 600, 16), True),
            ((800, 600, 24), False),
            ((1024, 768, 16), False),
            ((1024, 768, 24), False),
        ):
            with self.subTest(screen=screen):
                said = mode.describe(screen)
                self.assertEqual(
                    full_screen, said.startswith("the demo draws full screen"), said
                )
                if not full_screen:
                    self.assertIn("(%dx%d, %d-bit," % screen, said)


if __name__ == "__main__":
    unittest.main()
