#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Instructions one lroundf call executes on the target, per class of input.

Runs the count driver through the build's emulate script (qemu-arm, or
qemu-system-arm on a board) with qemu's execution trace at one instruction
per translation block, where each executed instruction is one line naming
the symbol it falls in, and splits every call (from lroundf's entry until
control is back in the driver's drive_calls) into the routine's own
instructions, the profiler hook's and the runtime's.  The runtime is
whatever libgcc defines; the hook is the rest (on Linux the C library's
profiler and the kernel helper it uses, on a board the tests' pass-through
hook) together with the two instructions the instrumentation puts in lroundf
to call it, `push {lr}` and `bl __gnu_mcount_nc`: the pushed word is the
hook's argument, and the hook pops it.  The last column counts everything
inside lroundf's symbol.  Also prints the size of the object's .text.

The log also lists each translated block's instructions (in_asm); a trace
in which a counted block holds other than one is refused, since an emulator
that ignored the request would have its blocks counted as instructions.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

CLASSES = ("small", "adjusted", "integral", "saturated")
TRACE = re.compile(r"^Trace \d+: \S+ \[[0-9a-f]+/([0-9a-f]+)/[0-9a-f]+/[0-9a-f]+\] ?(\S*)")
INSTRUCTION = re.compile(r"^0x([0-9a-f]+):")
# qemu-arm reads the request from the environment, spelt QEMU_ONE_INSN_PER_TB
# since qemu 8.1 and QEMU_SINGLESTEP before; it ignores the spelling it does
# not know.  cmake/qemu-board takes either.
ONE_INSN_PER_TB = ("QEMU_ONE_INSN_PER_TB", "QEMU_SINGLESTEP")


def facts_of(path):
    """The build's facts of its target, its target.env: shell assignments of quoted words."""
    facts = {}
    with open(path) as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            facts[key] = value.strip("'")
    return facts


def libgcc_symbols(facts):
    libgcc = subprocess.run([facts["cxx"], *facts["cxx_flags"].split(), "-print-libgcc-file-name"], check=True,
                            capture_output=True, text=True).stdout.strip()
    nm = subprocess.run([facts["nm"], "--defined-only", libgcc], check=True,
                        capture_output=True, text=True).stdout
    return {line.split()[-1] for line in nm.splitlines() if len(line.split()) == 3}


def entry_of(facts, program, symbol):
    nm = subprocess.run([facts["nm"], program], check=True, capture_output=True, text=True).stdout
    for line in nm.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2] == symbol:
            return int(fields[0], 16)
    sys.exit(f"{program} does not define {symbol}")


def hook_call(facts, program, hook):
    """Addresses of `push {lr}; bl hook` inside lroundf (blx where the hook is
    in the other instruction set)."""
    dump = subprocess.run([facts["objdump"], "-d", "--no-show-raw-insn", "--disassemble=lroundf", program],
                          check=True, capture_output=True, text=True).stdout
    for line in dump.splitlines():
        m = re.match(r"\s*([0-9a-f]+):\s+push\s+\{lr\}", line)
        if m:
            push = int(m.group(1), 16)
        m = re.match(r"\s*([0-9a-f]+):\s+blx?\s+[0-9a-f]+ <" + re.escape(hook) + ">", line)
        if m:
            return {push, int(m.group(1), 16)}
    sys.exit(f"lroundf in {program} does not call {hook}")


def calls(emulator, program, klass, entry, runtime, instrumentation, one_insn_per_tb=True):
    """Yields (own, hook, runtime, in lroundf) for each call the driver makes."""
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "trace")
        env = {k: v for k, v in os.environ.items() if k not in ONE_INSN_PER_TB}
        if one_insn_per_tb:
            env.update(dict.fromkeys(ONE_INSN_PER_TB, "1"))
        env.update(QEMU_LOG="nochain,exec,in_asm", QEMU_LOG_FILENAME=log)
        subprocess.run([emulator, program, klass], check=True, stdout=subprocess.DEVNULL, env=env)
        counts = None
        size = {}  # the instructions of the latest translation of the block at each address
        block = None
        with open(log) as trace:
            for line in trace:
                if line.startswith("IN:"):
                    block = None
                    continue
                m = INSTRUCTION.match(line)
                if m:
                    if block is None:
                        block = int(m.group(1), 16)
                        size[block] = 0
                    size[block] += 1
                    continue
                m = TRACE.match(line)
                if not m:
                    continue
                pc, symbol = int(m.group(1), 16), m.group(2)
                if pc == entry and counts is None:
                    counts = [0, 0, 0, 0]
                if counts is None:
                    continue
                if size.get(pc) != 1:
                    sys.exit(f"{program}: refused: the traced block at {pc:#x} ({symbol or 'no symbol'}) holds "
                             f"{size.get(pc, 'an unknown number of')} instructions, so the trace's lines are not "
                             f"instructions; the emulator did not run one instruction per translation block")
                if symbol == "lroundf":
                    counts[3] += 1
                    counts[1 if pc in instrumentation else 0] += 1
                elif symbol in runtime:
                    counts[2] += 1
                elif "drive_calls" in symbol:
                    yield tuple(counts)
                    counts = None
                else:
                    counts[1] += 1


def spread(values):
    lo, hi = min(values), max(values)
    return f"{lo}" if lo == hi else f"{lo}-{hi}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("program", help="the count driver, built for the target")
    ap.add_argument("--facts", required=True, help="the build's target.env: its compiler, flags, tools and hook")
    ap.add_argument("--emulator", required=True, help="how to run it: the build's emulate script")
    ap.add_argument("--object", required=True, help="the module's object, whose .text size is printed")
    ap.add_argument("--whole-blocks", action="store_true",
                    help="trace whole translation blocks, without one instruction per block: the counter "
                         "must refuse that trace (the suite's test of the refusal)")
    args = ap.parse_args()

    facts = facts_of(args.facts)
    runtime = libgcc_symbols(facts)
    entry = entry_of(facts, args.program, "lroundf")
    instrumentation = hook_call(facts, args.program, facts["profile_hook"])
    # Every class is measured before a figure is printed.
    table = []
    for klass in CLASSES:
        rows = list(calls(args.emulator, args.program, klass, entry, runtime, instrumentation,
                          not args.whole_blocks))
        if not rows:
            sys.exit(f"{args.program}: no call of lroundf from drive_calls in the trace of {klass}")
        own, hook, rt, inside = zip(*rows)
        total = [r[0] + r[1] + r[2] for r in rows]
        table.append(f"| {klass} | {len(rows)} | {spread(own)} | {spread(hook)} | {spread(rt)} | {spread(total)} "
                     f"| {spread(inside)} |")
    print("| class | calls | own | hook | runtime | total | in lroundf |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    print("\n".join(table))
    headers = subprocess.run([facts["objdump"], "-h", args.object], check=True, capture_output=True,
                             text=True).stdout
    text = next(int(f[2], 16) for f in map(str.split, headers.splitlines()) if len(f) > 2 and f[1] == ".text")
    print(f"\n.text of {args.object}: {text} bytes")


if __name__ == "__main__":
    main()
