#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The preempt check of one object, held to its instructions: the program
runs `preempt SIZE WANTED` (tests/checks/words.cpp), SIZE the bytes of
lroundf up to its last instruction as the target's objdump lists it in the
program, and every one of those instructions must be among the offsets at
which a call was interrupted.  Padding and literal data, which nothing runs, are set
aside, and so are the instructions the coverage of the same object found no
call of the table runs (--coverage); each is named.

    preempt.py --facts FACTS --program PROGRAM [--coverage FILE --object OBJECT] -- [EMULATOR...]
"""
import argparse
import hashlib
import json
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "python"))
from lroundf import listing, result  # noqa: E402

# What no call runs: the assembler's padding, and data in the code.
PADDING = re.compile(r"^((cs|data16|rex\S*)\s+)*(nop\S*|xchg\s+%ax,%ax)\b|^\.(word|short|byte|inst)\b")


def set_aside(rows, coverage):
    """{offset: why} of the instructions no call runs: padding and data by
    their text, and where the coverage of the same bytes is at hand, what
    it found padding, run by no call of the table, or excused."""
    aside = {}
    for offset, text in rows:
        if PADDING.match(text):
            aside[offset] = f"padding or data ({text})"
    for instruction in (coverage or {}).get("instructions", []):
        offset, text = instruction.get("offset"), instruction.get("text")
        if offset is None or offset in aside:
            continue
        if instruction.get("padding"):
            aside[offset] = f"padding (coverage: {text})"
        elif not any((instruction.get("executed") or {}).values()):
            aside[offset] = f"no call of the table runs it (coverage: {text})"
        elif instruction.get("excused"):
            aside[offset] = f"excused by the coverage ({text})"
    return aside


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--facts", required=True)
    ap.add_argument("--program", required=True)
    ap.add_argument("--coverage", help="the coverage's file of the object, used where it is of --object's bytes")
    ap.add_argument("--object")
    ap.add_argument("emulator", nargs="*")
    args = ap.parse_args()
    with open(args.facts) as f:
        facts = json.load(f)
    listed, why = listing.disassembly(facts["tools"]["objdump"], args.program)
    if not listed:
        result.write("failed", f"no listing of lroundf in {args.program}: {why}")
        return 1
    first = listed[0][0]
    rows = [(address - first, text) for address, text in listed]
    coverage = None
    if args.coverage and args.object and os.path.isfile(args.coverage) and os.path.isfile(args.object):
        with open(args.coverage) as f:
            coverage = json.load(f)
        with open(args.object, "rb") as f:
            if coverage.get("sha256") != hashlib.sha256(f.read()).hexdigest():
                coverage = None
    aside = set_aside(rows, coverage)
    size = rows[-1][0] + 1
    # The offsets wanted as marks, a hex digit for each four bytes: a
    # board's command line is short.
    marks = [0] * ((size + 3) // 4)
    for offset, _ in rows:
        if offset not in aside:
            marks[offset // 4] |= 1 << offset % 4
    wanted = "".join(f"{m:x}" for m in marks)
    # On a board, qemu-system-arm counts time in instructions, so that an
    # interrupt lands at an exact one (cmake/qemu-board); qemu-arm ends a
    # translation block after each instruction, so that a signal can land
    # after any: 7.2 reads the first, 10.0 the second.
    if facts.get("board"):
        env = dict(os.environ, QEMU_ICOUNT="shift=0,align=off,sleep=off")
    else:
        env = dict(os.environ, QEMU_SINGLESTEP="1", QEMU_ONE_INSN_PER_TB="1")
    run = subprocess.run([*args.emulator, args.program, "preempt", f"0x{size:x}", wanted], capture_output=True,
                         text=True, timeout=300, env=env)
    print(run.stdout, end="")
    print(run.stderr, end="", file=sys.stderr)
    found = result.last_of(run.stdout.splitlines())
    if found is None:
        result.write("failed", f"the program printed no result line (exit status {run.returncode})")
        return 1
    if found["verdict"] != "passed":
        result.write(found["verdict"], found["reason"], found.get("notes"), applies=found.get("applies", True))
        return 0 if found["verdict"] == "skipped" else 1
    interrupted = set(found.get("interrupted") or [])
    missed = [(offset, text) for offset, text in rows if offset not in interrupted and offset not in aside]
    for offset, why in sorted(aside.items()):
        print(f"set aside: +0x{offset:x}, {why}")
    fields = {"interrupted": sorted(interrupted), "instructions": [offset for offset, _ in rows],
              "set_aside": sorted(aside), "classes": found.get("classes"), "words": found.get("words", 0)}
    if missed:
        names = ", ".join(f"+0x{offset:x} ({text})" for offset, text in missed[:10])
        result.write("failed", f"{len(missed)} of lroundf's {len(rows)} instructions never interrupted: {names}",
                     found.get("notes"), **fields)
        return 1
    result.write("passed", None, f"{found.get('notes')}; every instruction interrupted but {len(aside)} set aside",
                 **fields)
    return 0


if __name__ == "__main__":
    sys.exit(main())
