#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The coverage's own test, on an object whose routine has one branch that no word of the table takes.

    coverage_fault.py COVERAGE ARGUMENT...

runs the coverage (tests/coverage.py and its arguments, which name the
object's key, its --proof directory and the build's --facts) three times:
- as given: it fails, naming the return (its `#7`) never run, or where the
  compiler predicates it, its condition never passed, and the comparison's
  direction never seen, each by offset and text;
- with an excuse for the first direction never seen, written for the
  compiler, target, source line and mnemonic the record gives: that direction
  is excused, and all else that was unmet is left unmet;
- with that excuse and another for a direction that was seen: the second
  matches nothing, and the coverage fails naming its line.
What each run printed is shown prefixed, so that its result line is not this
test's.
"""
import json
import os
import re
import subprocess
import sys


def option(arguments, name):
    return arguments[arguments.index(name) + 1]


def cover(command, excuses=None):
    if excuses is not None:
        command = list(command)
        command[command.index("--excuses") + 1] = excuses
    done = subprocess.run([sys.executable, *command], capture_output=True, text=True)
    for line in (done.stdout + done.stderr).splitlines():
        print(f"fault: {line}")
    result = json.loads(done.stdout.splitlines()[-1])
    unmet = [line[len("UNMET "):] for line in done.stdout.splitlines() if line.startswith("UNMET ")]
    return done.returncode, result, unmet, done.stdout


def main(command):
    proof, key, facts_path = option(command, "--proof"), option(command, "--key"), option(command, "--facts")
    with open(facts_path) as f:
        float_abi = json.load(f)["float_abi"] or "soft"
    failures = []

    status, result, unmet, listing = cover(command)
    never_run = [u for u in unmet if re.fullmatch(r"0x[0-9a-f]+: [^:]*#7[^:]*: (never run|condition never passed)", u)]
    unseen = [u for u in unmet if re.fullmatch(r"0x[0-9a-f]+: [^:]*: (never taken|condition never passed)", u)]
    if status != 1 or result["verdict"] != "failed" or not never_run or not unseen:
        failures.append(f"the coverage (status {status}) did not fail naming the return never run and the "
                        f"direction never seen: {unmet}")
        return failures
    with open(os.path.join(proof, f"{key}.json")) as f:
        record = json.load(f)
    decision = next(i for i in record["instructions"] if i["directions"] and 0 in i["directions"].values())
    direction = next(d for d, n in decision["directions"].items() if n == 0)
    seen = next(d for d, n in decision["directions"].items() if n != 0)
    # The source line, as the coverage's listing shows it beside the instruction's text.
    text = re.escape(decision["text"])
    line = re.search(rf"^ *{decision['offset']:x}: {text} +(\S+:\d+|\?) ", listing, re.M).group(1)
    target = f"{record['compiler']} {record['core']} {float_abi}"
    mnemonic = decision["text"].split()[0]

    excuses = os.path.join(proof, "excuses")
    with open(excuses, "w") as f:
        f.write(f"# the fault's own\n{target} {line} {mnemonic} {direction} the fault's comparison, on purpose\n")
    excused = {u for u in unmet if u.startswith(f"0x{decision['offset']:x}: ")}
    left = set(unmet) - excused
    status, result, unmet, _ = cover(command, excuses)
    if result["coverage"]["excused"] != 1 or set(unmet) != left or status != (1 if left else 0):
        failures.append(f"the excuse for {line} {mnemonic} {direction} did not excuse it alone: {unmet}")

    with open(excuses, "a") as f:
        f.write(f"{target} {line} {mnemonic} {seen} a direction that was seen\n")
    status, result, unmet, _ = cover(command, excuses)
    stale = [u for u in unmet if u.startswith(f"{excuses}:3: ") and "matches no direction" in u]
    if status != 1 or not stale:
        failures.append(f"the excuse for a direction seen, {seen}, did not fail the coverage: {unmet}")
    return failures


if __name__ == "__main__":
    failures = main(sys.argv[1:])
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    print(json.dumps({"verdict": "failed" if failures else "passed", "reason": "; ".join(failures) or None,
                      "mode": None, "first": None, "last": None, "classes": None, "words": 0,
                      "notes": None if failures else "the fault's coverage fails naming it; an excuse excuses "
                                                     "its direction, and one that matches nothing fails"}))
    sys.exit(1 if failures else 0)
