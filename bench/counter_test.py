#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The counter's own tests, on this build's count script (build/<preset>/count).

    counter_test.py whole-blocks COUNT
        A trace of whole translation blocks, as an emulator that ignored the
        request for one instruction per block would make, is refused: the
        counter fails, says why, and prints no figure.
    counter_test.py no-budgets BUDGETS COUNT
        With BUDGETS, a file that keeps no target's figures, the counter
        measures, prints its figures and passes, saying that the project
        holds none for the target, outside CI and under it alike; with a file
        of its own beside BUDGETS that gives the target figures it cannot
        meet, it fails, so that the pass is the missing line's.

What the counter printed is shown prefixed: its result is not this test's.
The test's exit status is its verdict.
"""
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "python"))
from lroundf import result  # noqa: E402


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


def verdict_of(lines):
    """The counter's result line, among its output and its errors."""
    return next((r for r in map(result.of, reversed(lines)) if r), {})


def whole_blocks(count):
    status, lines = run([count, "--whole-blocks"], "refusal", None)
    if status == 0 or not any(": refused: " in line for line in lines) or any(l.startswith("|") for l in lines):
        return "the counter took a trace of whole blocks, or printed a figure of it"
    return None


def no_budgets(budgets, count):
    target = None
    for label, ci in (("outside CI", None), ("under CI", "1")):
        status, lines = run([count, "--budgets", budgets], label, ci)
        verdict = verdict_of(lines)
        said = re.search(r"the project holds no figures for (\S+ \S+ \S+) ", verdict.get("notes") or "")
        if (status != 0 or verdict.get("verdict") != "passed" or not said
                or not any(l.startswith("| small |") for l in lines)
                or any(l.startswith(("SKIPPED: ", "FAILED: ")) for l in lines)):
            return f"{label}, the counter without budgets did not measure and pass, saying the project holds none"
        target = said.group(1)
    unmet = os.path.join(os.path.dirname(budgets), "unmet-budgets")
    with open(unmet, "w") as f:
        f.write(f"{target} own-instructions 0 0 0 0\n")
    status, lines = run([count, "--budgets", unmet], "figures it cannot meet", "1")
    if status == 0 or verdict_of(lines).get("verdict") != "failed" or \
            not any("over its budget of 0" in l for l in lines):
        return f"with {unmet}, whose line for {target} no figure meets, the counter did not fail"
    return None


if __name__ == "__main__":
    tests = {"whole-blocks": whole_blocks, "no-budgets": no_budgets}
    if len(sys.argv) < 2 or sys.argv[1] not in tests:
        sys.exit(f"counter_test.py: give one of {', '.join(tests)} and its arguments")
    failed = tests[sys.argv[1]](*sys.argv[2:])
    if failed:
        sys.exit(f"FAILED: {failed}")
    print("the counter did as it must")
