"""The stages that scripts/test.sh runs for its arguments (scripts/test-stages.sh): every
preset and a minute's fuzzing with none, as CI runs it; the presets named alone, in the
summary's order; the fuzzing's length, 0 leaving the fuzz stage out; and the usage line,
with nothing run, for a preset that does not exist, a length that is no count of seconds,
or arguments that leave no stage."""

import os
import subprocess
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EVERY = "host host-asan host-release windows-x64 windows-x86 fuzz"


def stages(*arguments):
    """(exit status, "STAGES | SECONDS") of test-stages.sh sourced with the arguments."""
    run = subprocess.run(
        [
            "bash",
            "-c",
            'source scripts/test-stages.sh "$@"; echo "${stages[*]} | $fuzz_seconds"',
        ]
        + ["test.sh", *arguments],
        cwd=REPO,
        capture_output=True,
        text=True,
        timeout=30,
    )
    return run.returncode, (run.stdout or run.stderr).strip()


class TestStagesTest(unittest.TestCase):
    def test_the_arguments_choose_the_stages(self):
        for arguments, chosen in (
            ((), EVERY + " | 60"),
            (("host",), "host | 60"),
            (("windows-x86", "host"), "host windows-x86 | 60"),
            (("--fuzz-seconds", "5"), EVERY + " | 5"),
            (("--fuzz-seconds=0",), EVERY.replace(" fuzz", "") + " | 0"),
            (("fuzz", "--fuzz-seconds", "10"), "fuzz | 10"),
        ):
            with self.subTest(arguments=arguments):
                self.assertEqual((0, chosen), stages(*arguments))

    def test_what_it_cannot_run_is_refused_with_the_usage(self):
        for arguments in (
            ("hots",),
            ("host", "--fuzz-seconds"),
            ("--fuzz-seconds", "-1"),
            ("--fuzz-seconds", "1; echo ran"),
            ("fuzz", "--fuzz-seconds", "0"),
        ):
            with self.subTest(arguments=arguments):
                status, said = stages(*arguments)
                self.assertEqual(2, status, said)
                self.assertRegex(said, r"^usage: scripts/test\.sh ")


if __name__ == "__main__":
    unittest.main()
