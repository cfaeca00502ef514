#!/usr/bin/env python3
"""The scripts behind the locale runs: the names scripts/sqlserver-tests gives
and the check scripts/run-filtered makes before it runs a program's tests.

Usage: locale_runs_test.py <controls_tests program>   (any gtest program with
the tests named below would do; this one is quick and has a TEST_P).
"""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRAM = None

SOURCE = """\
class Over : public ::testing::TestWithParam<int> {
protected:
    TdsListener listener;
};

TEST_P(Over, ReadsTheWidth)
{
}

TEST_F(Plain, Talks)
{
    TdsListener listener;
}

TEST(Plain, Quiet)
{
}

INSTANTIATE_TEST_SUITE_P(Widths, Over,
                         ::testing::Values(1, 2));
"""
OTHER_SOURCE = "INSTANTIATE_TEST_SUITE_P(, Over, ::testing::Values(3));\n"

# A TEST_P named as scripts/sqlserver-tests names it, and the bare name it gave before.
PARSER = "Locales/TypedDateParser.ReadsDayFirstDatesYearFirstDatesAndMonthNames/*"
PARSER_BARE = "TypedDateParser.ReadsDayFirstDatesYearFirstDatesAndMonthNames"
TEXTS = "TypedDateTexts.LongDateNamesTheMonthAndFailsWithoutADate"


def run(*command):
    return subprocess.run([sys.executable, *command], capture_output=True, text=True)


class SqlServerTests(unittest.TestCase):
    def test_a_parameterised_test_is_named_as_gtest_lists_each_instance(self):
        with tempfile.TemporaryDirectory() as folder:
            paths = [os.path.join(folder, "a.cpp"), os.path.join(folder, "b.cpp")]
            for path, text in zip(paths, (SOURCE, OTHER_SOURCE)):
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            result = run(os.path.join(ROOT, "scripts", "sqlserver-tests"), *paths)
        self.assertEqual(result.returncode, 0, result.stderr)
        # The test above an instantiation does not talk for naming its suite.
        self.assertEqual(result.stdout.strip().split(":"),
                         ["Over.ReadsTheWidth/*", "Plain.Talks", "Widths/Over.ReadsTheWidth/*"])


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
