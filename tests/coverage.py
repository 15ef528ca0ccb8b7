#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Statement and decision coverage of one object's lroundf, from the emulator's trace of the table.

Runs the object's own checks program on its `table calls` check (every row
of tests/table.h for x and -x, each call's word and class printed in the
order made) under the build's emulator, with qemu's execution trace at one
instruction per translation block and kept to lroundf's range in the program
(QEMU_DFILTER; cmake/qemu-board passes it on as -dfilter).  The instructions
are those inside lroundf's symbol size in the object, less its data ($d
mapping symbols); a no-op after an unconditional transfer that no branch
targets is padding, which need not run.

It fails on:
- an instruction never run;
- a decision never seen one way: a conditional branch (b<c>, cbz, cbnz, a
  conditional return) never taken or never not taken, taken meaning that the
  next traced instruction is its target (for a return, not the next one); a
  predicated instruction (an ARM-state condition, a Thumb-2 IT block's member)
  whose condition was never seen passing or never failing, judged by the
  flags the trace logs before it, since qemu executes a failing one too; a
  select never seen choosing each way;
- an executed instruction whose bytes in the trace are not the object's at
  that offset, relocated fields masked: then the trace is not of this object;
- an excuse (tests/coverage_excuses) for this object that matches nothing,
  and a direction that more than one excuse names.

A direction no input can take is excused by a line of the excuses file that
names the object, by its compiler and that compiler's major version (gcc-12,
from the object's DW_AT_producer: every object the coverage reads is built
with debug information) and its target (core and float ABI, as
lroundf.target.json has them), and names one instruction of it, by its
offset and its encoding as objdump prints it, and the direction.

The class of each call is the one the program printed for its word, which
must be the argument at lroundf's entry: r0, or s0 under the hard-float
convention (qemu's fpu log).  An instruction's cycles are the nominal cycles that one
execution of it took, each priced as the counter prices it
(bench/target_instructions.py), by the core's table where it has one, by
the direction it took where it decides one (a branch's taken costs what its
not taken does not); the trace is kept to lroundf, so an instruction after a
call is priced as if it followed the call.

Writes PROOF/<object key>.json (format 2, docs/testing.md) and ends with the
result line, which gives the figures under `coverage`.
"""
import argparse
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import traceback

sys.dont_write_bytecode = True  # the source tree stays clean
for where in ("bench", "python"):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, where))
import cores  # noqa: E402
import target_instructions as counter  # noqa: E402
from lroundf import listing, result  # noqa: E402

FORMAT = 2
CALL = re.compile(r"^call 0x([0-9a-fA-F]{8}) (\w+)$")
TRACE = counter.TRACE
REGISTER = re.compile(r"\bR(\d\d)=([0-9a-f]{8})")
S0 = re.compile(r"\bs00=([0-9a-f]{8})")  # of the fpu log, under the hard-float convention
PSR = re.compile(r"\b(?:XPSR|CPSR|PSR)=([0-9a-f]{8})")
SELECTS = {"csel", "csinc", "csinv", "csneg", "cset", "csetm", "cinc", "cinv", "cneg"}
DIRECTIONS = {"branch": ("taken", "not_taken"), "predicated": ("passed", "failed"), "select": ("passed", "failed")}
UNSEEN = {"taken": "never taken", "not_taken": "never not taken", "passed": "condition never passed",
          "failed": "condition never failed"}
# A line of the excuses file: the object (compiler-version, core, float ABI), the instruction (offset,
# encoding), the direction and the reason.
EXCUSE = re.compile(rf"^(\S+)\s+(\S+)\s+(\S+)\s+0x([0-9a-f]+)\s+([0-9a-f]+(?: [0-9a-f]+)*)"
                    rf"\s+({'|'.join(UNSEEN)})\s+(\S.*)$")
# The compiler and its version in an object's DW_AT_producer: GCC's `GNU C++20 12.2.1 ...`,
# clang's `Debian clang version 14.0.6`.
PRODUCER = re.compile(r"DW_AT_producer\s*:.*?: (?:GNU \S+ (?P<gcc>\d+)\.|.*\bclang version (?P<clang>\d+)\.)")


class Refused(Exception):
    """The coverage cannot be judged: the trace is not of this object, not one instruction a line, or not of
    the calls the program says it made."""


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def passes(condition, psr):
    """Whether a condition holds on the flags NZCV of a PSR value."""
    n, z, c, v = (psr >> 31) & 1, (psr >> 30) & 1, (psr >> 29) & 1, (psr >> 28) & 1
    return {"eq": z, "ne": not z, "cs": c, "hs": c, "cc": not c, "lo": not c, "mi": n, "pl": not n, "vs": v,
            "vc": not v, "hi": c and not z, "ls": not c or z, "ge": n == v, "lt": n != v, "gt": not z and n == v,
            "le": z or n != v, "al": True}[condition]


# VFP instructions, whose condition stands before their types (`vmovne.f32`).
VFP = {"vmov", "vadd", "vsub", "vmul", "vdiv", "vcvt", "vcvtr", "vneg", "vabs", "vsqrt", "vcmp", "vcmpe", "vmrs",
       "vmsr", "vldr", "vstr", "vpush", "vpop", "vmla", "vmls", "vnmla", "vnmls", "vnmul", "vfma", "vfms"}


def condition_of(mnemonic):
    """The condition of a mnemonic such as `bls.n`, `movcc` or `popcs`, or None for always."""
    m = mnemonic.split(".")[0]
    _, conditional, _ = cores.split_mnemonic(mnemonic)
    if conditional or (m[:-2] in VFP and m[-2:] in cores.CONDITIONS and m[-2:] != "al"):
        return m[-2:]
    return None


class Instruction:
    def __init__(self, offset, encoding, text, line):
        self.offset = offset
        self.encoding = encoding
        self.text = text
        self.line = line
        self.mnemonic, _, self.operands = text.partition(" ")
        self.operands = self.operands.strip()
        self.base, _, _ = cores.split_mnemonic(self.mnemonic)
        self.condition = condition_of(self.mnemonic)
        self.target = None  # a branch's offset, where the disassembly names it
        self.size = None
        self.padding = False
        self.executed = {}  # calls by class
        self.cycles = {}  # direction taken ("run" where it decides none): the cycles one execution took
        self.kind = self.kind_of()
        self.directions = dict.fromkeys(DIRECTIONS[self.kind], 0) if self.kind else None
        self.excused = None
        self.excused_directions = {}

    def writes_pc(self):
        listed = cores.Instruction(0, 0, self.mnemonic, self.operands)
        first = cores.registers(self.operands.split(",")[0]) if self.operands else set()
        if self.base in cores.MULTIPLE_LOAD:
            return "r15" in listed.listed()
        return self.base in ("bx", "b") or ("r15" in first and self.base in cores.ALU | cores.LOAD)

    def kind_of(self):
        m = self.mnemonic.split(".")[0]
        if m in SELECTS or m == "sel" or re.fullmatch(r"vsel(eq|ge|gt|vs)", m):
            return "select"
        if m in ("cbz", "cbnz"):
            return "branch"
        if self.condition is None:
            return None
        return "branch" if self.writes_pc() else "predicated"

    def unconditional_transfer(self):
        return self.condition is None and self.writes_pc() and self.base not in ("cbz", "cbnz")

    def no_op(self):
        if self.base == "nop":
            return True
        r = [o.strip() for o in self.operands.split(",")]
        return self.mnemonic.split(".")[0] == "mov" and len(r) == 2 and r[0] == r[1]


def disassembly(tools, path, start, size):
    """The instructions of lroundf in the object, each with its source line."""
    return [Instruction(address - start, raw, text, line)
            for address, raw, text, line in listing.with_lines(tools["objdump"], path)
            if 0 <= address - start < size]


def compiler_of(tools, path):
    """The object's compiler and its major version, `gcc-12` or `clang-14`, as its debug information
    names them."""
    m = PRODUCER.search(run(tools["readelf"], "--debug-dump=info", path))
    if not m:
        raise Refused(f"{path} names no compiler of GCC's or clang's (DW_AT_producer): it was compiled "
                      f"without -g, and its excuses cannot be told")
    return f"gcc-{m.group('gcc')}" if m.group("gcc") else f"clang-{m.group('clang')}"


def symbol_of(tools, path, name="lroundf"):
    """(value, size) of a defined symbol, the Thumb bit cleared."""
    for line in run(tools["nm"], "-S", "--defined-only", path).splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[3] == name:
            return int(fields[0], 16) & ~1, int(fields[1], 16)
    raise Refused(f"{path} defines no sized {name}")


def symbols_of(tools, path):
    """The object's lroundf: the name of its section, and the mapping symbols of that section, sorted."""
    table = [line.split() for line in run(tools["readelf"], "-sW", path).splitlines()]
    index = next((f[6] for f in table if len(f) == 8 and f[7] == "lroundf" and f[3] == "FUNC"), None)
    if index is None or not index.isdigit():
        raise Refused(f"{path} defines no function lroundf in a section")
    section = None
    for line in run(tools["readelf"], "-SW", path).splitlines():
        m = re.match(r"^\s*\[\s*(\d+)\]\s+(\S+)", line)
        if m and m.group(1) == index:
            section = m.group(2)
    marks = sorted((int(f[1], 16), f[7][1]) for f in table
                   if len(f) == 8 and f[6] == index and re.fullmatch(r"\$[adt](\..*)?", f[7]))
    return section, marks


def data_ranges(marks, end):
    """The offsets of the section that its $d mapping symbols mark as data."""
    ranges = []
    for i, (at, kind) in enumerate(marks):
        if kind == "d":
            ranges.append((at, marks[i + 1][0] if i + 1 < len(marks) else end))
    return ranges


def encoding(groups):
    """The bytes of an instruction as qemu's in_asm groups them: each group a little-endian unit."""
    return b"".join(bytes.fromhex(g)[::-1] for g in groups.split())


def table_calls(emulator, program, start, size, log, hard_float, classes):
    """Runs `table calls` under the trace; returns the words and classes the program printed."""
    env = {k: v for k, v in os.environ.items() if k not in counter.ONE_INSN_PER_TB}
    env.update(dict.fromkeys(counter.ONE_INSN_PER_TB, "1"))
    # cpu: the registers and flags before each instruction; fpu: s0 among them.
    env.update(QEMU_LOG="nochain,exec,in_asm,cpu" + (",fpu" if hard_float else ""), QEMU_LOG_FILENAME=log,
               QEMU_DFILTER=f"{start:#x}+{size:#x}")
    done = subprocess.run([*emulator, program, "table", "calls"], capture_output=True, text=True, env=env)
    lines = done.stdout.splitlines()
    if done.returncode != 0 or not lines or '"verdict": "passed"' not in lines[-1]:
        raise Refused(f"{' '.join(emulator)} {program} table calls: exit status {done.returncode}: "
                      + "\n".join(lines[-5:] + done.stderr.strip().splitlines()[-5:]))
    calls = [(int(m.group(1), 16), m.group(2)) for m in map(CALL.match, lines) if m]
    if not calls or any(c not in classes for _, c in calls):
        raise Refused(f"{program} table calls printed no calls with a class of {', '.join(classes)}")
    return calls


def steps_of(log, start, size):
    """Each traced instruction inside the range: (address, registers, PSR), and the bytes and text of the
    latest translation of each address's block, which must hold one instruction."""
    steps = []
    blocks = counter.Translations()
    step = None
    with open(log) as trace:
        for line in trace:
            if blocks.read(line):
                continue
            m = TRACE.match(line)
            if m:
                pc = int(m.group(1), 16)
                step = None
                if start <= pc < start + size:
                    if blocks.count.get(pc) != 1:
                        raise Refused(f"the traced block at {pc:#x} holds {blocks.count.get(pc, '?')} "
                                      f"instructions: the emulator did not run one instruction per block")
                    _, groups, mnemonic, operands = blocks.first[pc]
                    step = [pc, {}, None, (encoding(groups), mnemonic, operands)]
                    steps.append(step)
                continue
            if step is not None:
                for r, value in REGISTER.findall(line):
                    step[1][int(r)] = int(value, 16)
                m = S0.search(line)
                if m:
                    step[1]["s0"] = int(m.group(1), 16)
                m = PSR.search(line)
                if m:
                    step[2] = int(m.group(1), 16)
    for s in steps:
        if s[2] is None:
            raise Refused(f"the trace logs no flags before the instruction at {s[0]:#x} (QEMU_LOG cpu)")
    return steps


def excuses_of(path, excused_as):
    """The excuses for this object, by the direction they name: {(offset, encoding, direction): [(reason,
    where)]}."""
    found = {}
    if not path:
        return found
    with open(path) as f:
        for number, text in enumerate(f, 1):
            text = text.strip()
            if not text or text.startswith("#"):
                continue
            m = EXCUSE.match(text)
            if not m:
                raise Refused(f"{path}:{number}: an excuse is `compiler-version core float-abi 0xOFFSET ENCODING "
                              f"direction reason`, the direction one of {', '.join(UNSEEN)}")
            if m.group(1, 2, 3) == excused_as:
                named = (int(m.group(4), 16), m.group(5), m.group(6))
                found.setdefault(named, []).append((m.group(7), f"{path}:{number}"))
    return found


def cover(args):
    facts = counter.facts_of(args.facts)
    classes = counter.classes_of(facts)
    tools = facts["tools"]
    target = (args.compiler or facts["compiler"], *counter.target_of(facts)[1:])
    excused_as = (compiler_of(tools, args.object), *target[1:])
    start_in_object, size = symbol_of(tools, args.object)
    address, linked_size = symbol_of(tools, args.program)
    if linked_size != size:
        raise Refused(f"lroundf is {linked_size} bytes in {args.program}, {size} in {args.object}: "
                      f"the program does not link this object")
    section, marks = symbols_of(tools, args.object)
    code, masked = listing.section_bytes(tools["objdump"], args.object, section)
    data = [(a - start_in_object, b - start_in_object) for a, b in data_ranges(marks, len(code))]
    instructions = [i for i in disassembly(tools, args.object, start_in_object, size)
                    if not any(a <= i.offset < b for a, b in data) and not i.mnemonic.startswith(".")]
    if not instructions:
        raise Refused(f"no instruction of lroundf in {args.object}")
    at = {i.offset: i for i in instructions}
    # An instruction ends where the next one, the next data or the symbol begins.
    ends = sorted({i.offset for i in instructions} | {a for a, _ in data} | {size})
    for i in instructions:
        i.size = next(e for e in ends if e > i.offset) - i.offset
        # A target inside lroundf; one outside is a relocation's, unknown here.
        m = re.fullmatch(r"([0-9a-f]+) <lroundf(\+0x[0-9a-f]+)?>", i.operands.split(",")[-1].strip())
        if m and i.base in ("b", "cbz", "cbnz"):
            i.target = int(m.group(1), 16) - start_in_object
    targets = {i.target for i in instructions if i.target is not None}
    for previous, i in zip(instructions, instructions[1:]):
        i.padding = (i.no_op() and i.offset not in targets and
                     (previous.padding or previous.unconditional_transfer()))

    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "trace")
        hard_float = facts["float_abi"] == "hard"
        calls = table_calls(args.emulator, args.program, address, size, log, hard_float, classes)
        steps = steps_of(log, address, size)
    table = cores.CORES.get(target[1])

    entries = [s for s in steps if s[0] == address]
    if len(entries) != len(calls):
        raise Refused(f"the program printed {len(calls)} calls and the trace enters lroundf {len(entries)} times")
    counts = dict.fromkeys(classes, 0)
    for i in instructions:
        i.executed = dict.fromkeys(classes, 0)
    klass = None
    n = -1
    previous = None
    problems = []
    for k, (pc, registers, psr, block) in enumerate(steps):
        if pc == address:
            n += 1
            word, klass = calls[n]
            counts[klass] += 1
            previous = None
            # The argument is the word the program said it passed.
            argument = "s0" if hard_float else 0
            if registers.get(argument) != word:
                raise Refused(f"call {n + 1}: {'s0' if hard_float else 'r0'} is {registers.get(argument, 0):#010x} "
                              f"at lroundf's entry, and the program printed {word:#010x}")
        i = at.get(pc - address)
        if i is None:
            raise Refused(f"the trace runs {pc:#x}, lroundf+{pc - address:#x}, which is no instruction's start "
                          f"in the object's disassembly")
        here = slice(start_in_object + i.offset, start_in_object + i.offset + i.size)
        kept = [m == 0 for m in masked[here]]
        if (len(block[0]) != i.size or
                [c for c, k in zip(block[0], kept) if k] != [c for c, k in zip(code[here], kept) if k]):
            raise Refused(f"the trace's bytes at {i.offset:#x} ({block[0].hex()}) are not the object's "
                          f"({code[here].hex()}, relocations masked): the trace is not of {args.object}")
        i.executed[klass] += 1
        following = steps[k + 1][0] if k + 1 < len(steps) else None
        fall_through = pc + i.size
        if i.kind == "branch":
            if i.target is not None:
                taken = following == address + i.target
                if following is not None and not taken and following != fall_through:
                    raise Refused(f"after {i.offset:#x}: {i.text} the trace goes to {following:#x}, neither its "
                                  f"target nor the next instruction")
                if following is None and i.condition:
                    taken = passes(i.condition, psr)
            else:
                taken = following != fall_through
            if i.condition and bool(passes(i.condition, psr)) != taken:
                problems.append(f"{i.offset:#x}: {i.text}: the flags {psr >> 28:04b} say "
                                f"{'' if passes(i.condition, psr) else 'not '}taken, the trace's next address "
                                f"{'' if taken else 'not '}taken")
            outcome = "taken" if taken else "not_taken"
            i.directions[outcome] += 1
        elif i.kind == "predicated":
            outcome = "passed" if passes(i.condition, psr) else "failed"
            i.directions[outcome] += 1
        elif i.kind == "select":
            m = i.mnemonic.split(".")[0]
            if m == "sel":
                ge = (psr >> 16) & 0xF
                if ge:
                    i.directions["passed"] += 1
                if ge != 0xF:
                    i.directions["failed"] += 1
                outcome = "passed" if ge == 0xF else "failed" if ge == 0 else "run"
            else:
                cc = m[4:] if m.startswith("vsel") else i.operands.split(",")[-1].strip()
                outcome = "passed" if passes(cc, psr) else "failed"
                i.directions[outcome] += 1
        else:
            outcome = "run"
        if table is not None and i.cycles is not None:
            done = cores.Instruction(pc, i.size, block[1], block[2])
            nxt = at.get((following or 0) - address)
            step = cores.Step(done, following != fall_through, previous, following or 0, nxt.size if nxt else 0)
            try:
                i.cycles.setdefault(outcome, set()).add(cores.price(table, step)[1])
            except KeyError:
                i.cycles = None
            previous = done
    if problems:
        raise Refused("the trace's flags and its addresses disagree: " + "; ".join(problems))
    if n + 1 != len(calls):
        raise Refused(f"the trace has {n + 1} calls, the program printed {len(calls)}")

    excuses = excuses_of(args.excuses, excused_as)
    unmet = []
    for i in instructions:
        if not i.padding and not any(i.executed.values()):
            unmet.append(f"{i.offset:#x}: {i.text}: never run")
        if not i.directions:
            continue
        reasons = []
        for direction, seen in i.directions.items():
            if seen:
                continue
            named = excuses.pop((i.offset, i.encoding, direction), [])
            if len(named) == 1:
                i.excused_directions[direction] = named[0][0]
                reasons.append(f"{direction}: {named[0][0]}")
            elif named:
                unmet.append(f"{i.offset:#x}: {i.text}: {UNSEEN[direction]}, and named by {len(named)} excuses "
                             f"({', '.join(where for _, where in named)}), not one")
            else:
                unmet.append(f"{i.offset:#x}: {i.text}: {UNSEEN[direction]}")
        i.excused = "; ".join(reasons) or None
    for (offset, printed, direction), named in excuses.items():
        for _, where in named:
            unmet.append(f"{where}: the excuse for {offset:#x} {printed} {direction} matches no direction "
                         f"left unseen")

    decisions = [i for i in instructions if i.directions]
    figures = {
        "instructions": len(instructions),
        "padding": sum(i.padding for i in instructions),
        "executed": sum(any(i.executed.values()) for i in instructions),
        "directions": sum(len(i.directions) for i in decisions),
        "directions_seen": sum(1 for i in decisions for d in i.directions.values() if d),
        "excused": sum(len(i.excused_directions) for i in decisions),
    }
    with open(args.object, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    record = {
        "format": FORMAT, "object": args.key, "file": os.path.abspath(args.object), "sha256": digest,
        "symbol": "lroundf", "size": size, "compiler": target[0], "core": target[1],
        "excused_as": " ".join(excused_as),
        "calls": counts,
        "instructions": [{
            "offset": i.offset, "encoding": i.encoding, "text": i.text, "padding": i.padding,
            "executed": i.executed, "kind": i.kind, "directions": i.directions, "excused": i.excused,
            "cycles": ({k: sorted(v) for k, v in i.cycles.items()}
                       if table is not None and i.cycles is not None else None),
        } for i in instructions],
        "figures": figures, "unmet": unmet,
    }
    os.makedirs(args.proof, exist_ok=True)
    out = os.path.join(args.proof, f"{args.key}.json")
    with open(out, "w") as f:
        json.dump(record, f, indent=1)
        f.write("\n")

    print(f"lroundf in {args.object} ({' '.join(excused_as)}), {size} bytes, at {address:#x} in {args.program}")
    print("calls: " + ", ".join(f"{counts[c]} {c}" for c in classes))
    for i in instructions:
        seen = " ".join(f"{d} {n}" for d, n in (i.directions or {}).items())
        ran = "padding" if i.padding and not any(i.executed.values()) else \
            "/".join(str(i.executed[c]) for c in classes)
        print(f"  {i.offset:4x}: {i.encoding:<10} {i.text:<40} {i.line:<20} {ran:<14} {seen}"
              + (f" (excused: {i.excused})" if i.excused else ""))
    for u in unmet:
        print(f"UNMET {u}")
    summary = (f"{figures['executed']} of {figures['instructions']} instructions run "
               f"({figures['padding']} padding), {figures['directions_seen']} of {figures['directions']} "
               f"directions seen, {figures['excused']} excused; {out}")
    print(summary)
    if unmet:
        return "failed", f"{len(unmet)} unmet: " + "; ".join(unmet), figures, summary
    return "passed", None, figures, summary


def arguments():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--facts", required=True, help="the build's lroundf.target.json")
    ap.add_argument("--key", required=True, help="the object's key (lroundf.o, clang, ...)")
    ap.add_argument("--object", required=True, help="the object file")
    ap.add_argument("--program", required=True, help="the object's checks program, which links it")
    ap.add_argument("--compiler", help="the object's compiler, the build's where not given")
    ap.add_argument("--excuses", help="the reviewed excuses for directions no input can take")
    ap.add_argument("--proof", required=True, help="the directory the coverage's record is written to")
    ap.add_argument("emulator", nargs="+", help="the command that runs the program")
    return ap.parse_args()


def main():
    args = arguments()
    status = 0
    figures = None
    try:
        verdict, reason, figures, notes = cover(args)
        status = 1 if verdict == "failed" else 0
    except (Refused, subprocess.CalledProcessError, OSError) as e:
        verdict, reason, notes, status = "failed", str(e), None, 1
        print(f"FAILED: {e}", file=sys.stderr, flush=True)
    except Exception as e:  # reported as uncaught, with its status
        sys.stdout.flush()
        traceback.print_exc()
        verdict, reason, notes, status = "failed", f"{type(e).__name__}: {e}", None, 1
    sys.stderr.flush()
    result.write(verdict, reason, notes, coverage=figures)
    sys.exit(status)


if __name__ == "__main__":
    main()
