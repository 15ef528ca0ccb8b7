#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A fault's test: every check it names fails on the faulty object.

    caught.py ROW --check NAME COMMAND... [--check NAME COMMAND...]...

runs each check's command.  A check fails when it exits with a status other
than 0 and 77 (a skip) and, where it prints a structured result, that result
says failed; a signal or a time-out is no verdict on the routine.  What each
check printed is shown prefixed with its name, so that its result line is not
this test's.  The test passes when every check failed.
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "python"))
from lroundf.result import last_of, write as write_result  # noqa: E402

SKIP = 77


def checks_of(arguments):
    checks = []
    for argument in arguments:
        if argument == "--check":
            checks.append([])
        elif checks:
            checks[-1].append(argument)
        else:
            sys.exit(f"caught.py: give each check as --check NAME COMMAND..., not {argument}")
    if not checks or any(len(c) < 2 for c in checks):
        sys.exit("caught.py: give each check as --check NAME COMMAND...")
    return [(c[0], c[1:]) for c in checks]


def main(row, checks):
    missed = []
    for name, command in checks:
        done = subprocess.run(command, capture_output=True, text=True, errors="replace")
        lines = (done.stdout + done.stderr).splitlines()
        for line in lines:
            print(f"{name}: {line}")
        result = last_of(done.stdout.splitlines()) or last_of(done.stderr.splitlines())
        if done.returncode < 0:
            said = f"ended by signal {-done.returncode}"
        elif done.returncode in (0, SKIP):
            said = "passed" if done.returncode == 0 else "skipped"
            if result and result.get("reason"):
                said += f": {result['reason']}"
        elif result is not None and result.get("verdict") != "failed":
            said = f"exit status {done.returncode}, and its result says {result.get('verdict')}"
        else:
            print(f"{name}: failed, as it must on fault/{row}")
            continue
        print(f"{name}: {said}")
        missed.append(f"{name} did not fail ({said})")
    return missed


if __name__ == "__main__":
    row, checks = sys.argv[1], checks_of(sys.argv[2:])
    missed = main(row, checks)
    names = ", ".join(name for name, _ in checks)
    for miss in missed:
        print(f"FAILED: {miss}", file=sys.stderr)
    if missed:
        write_result("failed", f"fault/{row} was not caught: " + "; ".join(missed))
    else:
        write_result("passed", notes=f"fault/{row} was caught by {names}")
    sys.exit(1 if missed else 0)
