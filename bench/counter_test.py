#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The counter's own tests, on this build's count script (build/<preset>/count).

    counter_test.py whole-blocks COUNT
        A trace of whole translation blocks, as an emulator that ignored the
        request for one instruction per block would make, is refused: the
        counter fails, says why, and prints no figure.
    counter_test.py no-budgets BUDGETS COUNT
        With BUDGETS, a file that keeps no target's figures, the counter
        reports itself skipped outside CI (CI unset, or set but empty), and
        under CI fails, with no word that would make it a skip.

What the counter printed is shown prefixed: its result is not this test's.
The test's exit status is its verdict.
"""
import os
import subprocess
import sys


def run(command, label, ci):
    env = dict(os.environ)
    env.pop("CI", None)
    if ci is not None:
        env["CI"] = ci
    done = subprocess.run(command, capture_output=True, text=True, env=env, timeout=240)
    lines = (done.stdout + done.stderr).splitlines()
    for line in lines:
        print(f"{label}: {line}")
    return done.returncode, lines


def whole_blocks(count):
    status, lines = run([count, "--whole-blocks"], "refusal", None)
    if status == 0 or not any(": refused: " in line for line in lines) or any(l.startswith("|") for l in lines):
        return "the counter took a trace of whole blocks, or printed a figure of it"
    return None


def no_budgets(budgets, count):
    for label, ci in (("outside CI (CI unset)", None), ("outside CI (CI empty)", "")):
        status, lines = run([count, "--budgets", budgets], label, ci)
        if status != 0 or not any(line.startswith("SKIPPED: ") for line in lines):
            return f"{label}, the counter without budgets was not skipped"
    status, lines = run([count, "--budgets", budgets], "under CI", "1")
    if status == 0 or not any(l.startswith("FAILED: ") for l in lines) or any("SKIPPED: " in l for l in lines):
        return "under CI, the counter without budgets did not fail"
    return None


if __name__ == "__main__":
    tests = {"whole-blocks": whole_blocks, "no-budgets": no_budgets}
    if len(sys.argv) < 2 or sys.argv[1] not in tests:
        sys.exit(f"counter_test.py: give one of {', '.join(tests)} and its arguments")
    failed = tests[sys.argv[1]](*sys.argv[2:])
    if failed:
        sys.exit(f"FAILED: {failed}")
    print("the counter did as it must")
