"""The Wine texture benchmark's own bookkeeping, on runs made up here: a run that fails,
by giving no exit code, a failing one or none in time, is printed with its reason and the
last line it wrote, kept out of the medians and listed under the table, and the other runs
go on; the exit status is 1 then
and 0 when every run gave its figures."""

import contextlib
import io
import os
import sys
import unittest
from unittest import mock

sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench")
)

import wine_texture_load  # noqa: E402

NO_EXIT_CODE = "cmd gave no exit code of the program (it wrote None); Wine's status 1"


class FakeProgram:
    """A run under Wine that answers from the outcomes of its way, in turn: figures
    (ms, bytes), ("exit", code, what it wrote), ("no exit code", what Wine wrote), or
    "timeout"."""

    outcomes = {}

    def __init__(self, exe, args, cwd, env, stdout, stderr):
        self.way = args[0]
        self.outcome = self.outcomes[self.way].pop(0)
        self.stdout = stdout

    def wait(self, timeout):
        outcome = self.outcome
        if outcome == "timeout":
            return None
        if outcome[0] == "no exit code":
            self.stdout.write(outcome[1].encode())
            raise RuntimeError(NO_EXIT_CODE)
        if outcome[0] == "exit":
            self.stdout.write(outcome[2].encode())
            return outcome[1]
        self.stdout.write(
            b"%s %.6f %d\r\n" % (self.way.encode(), outcome[0] / 1000, outcome[1])
        )
        return 0

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        pass


def run_benchmark(outcomes):
    """Runs main() on one 64x64 file, three rounds, the runs answering in turn from
    outcomes[way] (the warm-up run first, always of quarn): (exit status, output)."""
    FakeProgram.outcomes = {way: list(answers) for way, answers in outcomes.items()}
    output = io.StringIO()
    argv = ["wine_texture_load.py", "texture_load.exe", "prefix", "--rounds", "3"]
    with mock.patch.object(
        wine_texture_load, "FILES", [(24, 64, 64, False)]
    ), mock.patch.object(
        wine_texture_load.wine, "WindowsProgram", FakeProgram
    ), mock.patch.object(
        wine_texture_load.wine, "wait_for_wine_server"
    ), mock.patch.object(
        wine_texture_load, "Xvfb"
    ), mock.patch.object(
        sys, "argv", argv
    ), contextlib.redirect_stdout(
        output
    ):
        status = wine_texture_load.main()
    return status, output.getvalue()


def table_line(output):
    return next(line for line in output.splitlines() if line.startswith("24-bit 64x64 "))


class FailedRunsTest(unittest.TestCase):
    def test_every_run_gives_its_figures(self):
        status, output = run_benchmark(
            {
                "quarn": [(9, 0), (1, 100), (2, 200), (3, 300)],
                "stb": [(2, 200), (4, 400), (6, 600)],
            }
        )
        self.assertEqual(0, status)
        self.assertEqual(
            ["2.00", "4.00", "0.500", "0.00", "0.00", "0.500"], table_line(output).split()[2:]
        )
        self.assertNotIn("failed runs", output)

    def test_a_failed_run_is_listed_with_its_reason_and_the_others_go_on(self):
        status, output = run_benchmark(
            {
                "quarn": [(9, 0), (1, 100), ("exit", 1, "err:d3d:lost\r\n"), (3, 300)],
                "stb": [(2, 200), ("no exit code", "wine: could not connect\n"), (6, 600)],
            }
        )
        self.assertEqual(1, status)
        # The medians of the runs that gave figures: 1 and 3 ms, 2 and 6 ms.
        self.assertEqual(
            ["2.00", "4.00", "0.500", "0.00", "0.00", "0.500"], table_line(output).split()[2:]
        )
        failures = output.split("2 failed runs, left out of the medians:")[1].splitlines()
        self.assertEqual(
            [
                "24-bit 64x64  stb    %s, last said: wine: could not connect" % NO_EXIT_CODE,
                "24-bit 64x64  quarn  exit code 1, last said: err:d3d:lost",
            ],
            [line.strip() for line in failures if line.strip()],
        )

    def test_a_run_that_prints_no_figures_has_failed(self):
        status, output = run_benchmark(
            {
                "quarn": [(9, 0), (1, 100), ("exit", 0, "quarn\r\n"), (3, 300)],
                "stb": [(2, 200), (4, 400), (6, 600)],
            }
        )
        self.assertEqual(1, status)
        self.assertIn(
            "1 failed runs, left out of the medians:\n  24-bit 64x64  quarn  printed no figures\n",
            output,
        )

    def test_a_file_without_a_run_of_each_way_says_so(self):
        status, output = run_benchmark(
            {
                "quarn": [(9, 0), (1, 100), (2, 200), (3, 300)],
                "stb": ["timeout"] * 3,
            }
        )
        self.assertEqual(1, status)
        self.assertEqual("24-bit 64x64             no run of each way", table_line(output))
        # Each failed run as it ends, and again under the table.
        self.assertEqual(6, output.count("still ran after 120 s\n"))


if __name__ == "__main__":
    unittest.main()
