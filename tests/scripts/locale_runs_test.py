#!/usr/bin/env python3
"""The scripts behind the locale runs: the check scripts/run-filtered makes
before it runs a program's tests.

Usage: locale_runs_test.py <controls_tests program>   (any gtest program with
the tests named below would do; this one is quick and has a TEST_P).
"""
import os
import subprocess
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRAM = None

PARSER = "Locales/TypedDateParser.ReadsDayFirstDatesYearFirstDatesAndMonthNames/*"
PARSER_BARE = "TypedDateParser.ReadsDayFirstDatesYearFirstDatesAndMonthNames"
TEXTS = "TypedDateTexts.LongDateNamesTheMonthAndFailsWithoutADate"


def run(*command):
    return subprocess.run([sys.executable, *command], capture_output=True, text=True)


class RunFiltered(unittest.TestCase):
    def test_every_name_that_matches_no_test_fails_the_run_before_it_starts(self):
        cases = [
            # filter, the names said to match nothing (none: the tests run)
            (f"{TEXTS}:{PARSER}", []),
            (f"{TEXTS}:{PARSER_BARE}:NoSuchSuite.NoSuchTest", [PARSER_BARE, "NoSuchSuite.NoSuchTest"]),
            ("TypedDateTexts.*-TypedDateTexts.*", ["TypedDateTexts.*"]),
        ]
        for filter_text, missing in cases:
            with self.subTest(filter=filter_text):
                result = run(os.path.join(ROOT, "scripts", "run-filtered"), PROGRAM, filter_text)
                output = result.stdout + result.stderr
                if not missing:
                    self.assertEqual(result.returncode, 0, output)
                    self.assertIn("[  PASSED  ] 3 tests.", output)
                    continue
                self.assertNotEqual(result.returncode, 0, output)
                self.assertNotIn("Running", output, "no test starts")
                named = [line.strip() for line in result.stderr.splitlines() if line.startswith("  ")]
                self.assertEqual(named, missing, output)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
