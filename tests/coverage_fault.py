#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The coverage's own test, on an object whose routine has one branch that no word of the table takes.

    coverage_fault.py COVERAGE ARGUMENT...

runs the coverage (tests/coverage.py and its arguments, which name the
object's key, its --proof directory and the build's --facts):
- as given: it fails, naming the return (its `#7`) never run, or where the
  compiler predicates it, its condition never passed, and the comparison's
  direction never seen, whichever the compiler's layout leaves unseen (the
  record's), each by offset and text;
- then on an excuses file of its own for each run of a table, the lines written
  for the object, offset and encoding of that direction as the record gives
  them: the exact excuse excuses that direction and leaves all else that was
  unmet; beside one for a direction that was seen, that one matches nothing
  and fails naming its line; written twice, the direction is named by two
  lines and fails naming both; with another instruction's encoding at its
  offset, it matches nothing;
- on the object without its debug information, which names its compiler:
  refused.
What each run printed is shown prefixed, so that its result line is not this
test's.
"""
import json
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "python"))
from lroundf.result import last_of, write as write_result  # noqa: E402


def option(arguments, name):
    return arguments[arguments.index(name) + 1]


def cover(command, given=None):
    """The coverage's status, result, unmet and output, with the options GIVEN in place of the command's."""
    command = list(command)
    for name, value in (given or {}).items():
        command[command.index(name) + 1] = value
    done = subprocess.run([sys.executable, *command], capture_output=True, text=True)
    for line in (done.stdout + done.stderr).splitlines():
        print(f"fault: {line}")
    result = last_of(done.stdout.splitlines()) or {"verdict": None, "reason": "no result line", "coverage": None}
    unmet = [line[len("UNMET "):] for line in done.stdout.splitlines() if line.startswith("UNMET ")]
    return done.returncode, result, unmet, done.stdout


def main(command):
    proof, key = option(command, "--proof"), option(command, "--key")
    failures = []

    status, result, unmet, _ = cover(command)
    never_run = [u for u in unmet if re.fullmatch(r"0x[0-9a-f]+: [^:]*#7[^:]*: (never run|condition never passed)", u)]
    unseen = [u for u in unmet
              if re.fullmatch(r"0x[0-9a-f]+: [^:]*: (never (not )?taken|condition never (passed|failed))", u)]
    if status != 1 or result["verdict"] != "failed" or not never_run or not unseen:
        failures.append(f"the coverage (status {status}) did not fail naming the return never run and the "
                        f"direction never seen: {unmet}")
        return failures
    with open(os.path.join(proof, f"{key}.json")) as f:
        record = json.load(f)
    decision = next(i for i in record["instructions"]
                    if i["directions"] and 0 in i["directions"].values() and any(i["directions"].values()))
    direction = next(d for d, n in decision["directions"].items() if n == 0)
    seen = next(d for d, n in decision["directions"].items() if n != 0)
    other = next(i["encoding"] for i in record["instructions"] if i["encoding"] != decision["encoding"])
    excuses = os.path.join(proof, "excuses")
    name = f"{record['excused_as']} {decision['offset']:#x}"
    exact = f"{name} {decision['encoding']} {direction} the fault's comparison, on purpose"
    seen_line = f"{name} {decision['encoding']} {seen} a direction that was seen"
    other_line = f"{name} {other} {direction} another instruction's bytes"
    at = f"{decision['offset']:#x}: {decision['text']}: "
    left = {u for u in unmet if not u.startswith(at)}
    # Each run: what it shows, its excuse lines (the file's 2 and on), how many directions it excuses, and
    # what it leaves unmet beyond what the exact excuse leaves, each by its start and a text in it.
    runs = [
        ("the exact excuse", [exact], 1, []),
        ("an excuse for a direction seen", [exact, seen_line], 1, [(f"{excuses}:3: ", "matches no direction")]),
        ("the exact excuse twice", [exact, exact], 0, [(at, f"named by 2 excuses ({excuses}:2, {excuses}:3)")]),
        ("another instruction's encoding at its offset", [other_line], 0,
         [(at, "never"), (f"{excuses}:2: ", "matches no direction")]),
    ]
    for what, lines, excused, wanted in runs:
        with open(excuses, "w") as f:
            f.write("# the fault's own\n" + "".join(f"{line}\n" for line in lines))
        status, result, unmet, _ = cover(command, {"--excuses": excuses})
        got = (result["coverage"] or {}).get("excused")
        extra = [u for u in unmet if u not in left]
        if (got != excused or not left <= set(unmet) or len(extra) != len(wanted)
                or not all(any(u.startswith(s) and t in u for u in extra) for s, t in wanted)
                or status != (1 if unmet else 0)):
            failures.append(f"{what} ({'; '.join(lines)}): {excused} excused and beyond what was left {wanted} "
                            f"expected, and the coverage (status {status}) excused {got} and left unmet {unmet}")

    with open(option(command, "--facts")) as f:
        objcopy = json.load(f)["tools"]["objcopy"]
    bare = os.path.join(proof, "without_debug.o")
    subprocess.run([objcopy, "--strip-debug", option(command, "--object"), bare], check=True)
    status, result, _, _ = cover(command, {"--object": bare})
    if status != 1 or "DW_AT_producer" not in (result["reason"] or ""):
        failures.append(f"the object without its debug information, whose compiler no excuse can name, was not "
                        f"refused: status {status}, {result['reason']}")
    return failures


if __name__ == "__main__":
    failures = main(sys.argv[1:])
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    write_result("failed" if failures else "passed", "; ".join(failures) or None,
                 None if failures else "the fault's coverage fails naming it; the exact excuse excuses its "
                                       "direction, and one that matches nothing, or a direction two name, fails; "
                                       "an object without debug information is refused")
    sys.exit(1 if failures else 0)
