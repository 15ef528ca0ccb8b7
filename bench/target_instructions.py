#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Instructions, cycles and stack of one lroundf call on the target, per class of input.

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
inside lroundf's symbol.

Each executed instruction is priced by the core's timing table (cores.py),
knowing whether it branched from the instruction executed after it; a core
without a table gets instructions only.  The trace is priced by another
core's table too where the module compiled for that core is given and has
the same code (--same-code), the Cortex-M0+ in the Cortex-M0's build.  The
registers logged before each instruction give sp: the whole call's depth is
the lowest sp of the call below sp at the entry, the routine's own frame the
lowest that its own instructions left, printed beside what the build's
-fstack-usage report says of the routine (--stack-usage).  A preempted
call's stack is the call's where a frame pushed before an instruction reaches
deepest, the frame that the driver's `preempted` shows when its loop is
preempted, and the deepest call, the handler's.  Also prints the
size of the object's .text, and of another compiler's object beside it
(--other-compiler).  Under --datasheet, every figure a document marks for the
build's target (lroundf.datasheet) must be the one measured: the count fails
naming the row and both figures; a document with none for it is not
compared, and the notes say so.  Under --budgets, an own figure over its
line fails; a target the file has no line for, a user's own, is measured
and passes, and the notes say the project holds no figures for it.

The log also lists each translated block's instructions (in_asm); a trace
in which a counted block holds other than one is refused, since an emulator
that ignored the request would have its blocks counted as instructions.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import traceback
from dataclasses import dataclass, field

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "python"))
import cores  # noqa: E402
from lroundf import datasheet, listing, result  # noqa: E402

TRACE = re.compile(r"^Trace \d+: \S+ \[[0-9a-f]+/([0-9a-f]+)/[0-9a-f]+/[0-9a-f]+\] ?(\S*)")
# An instruction of a translated block: address, its bytes as qemu groups them, mnemonic, operands.
INSTRUCTION = re.compile(r"^0x([0-9a-f]+):\s+([0-9a-f]{8}|[0-9a-f]{4} [0-9a-f]{4}|[0-9a-f]{4})\s{2,}(\S+)(.*)$")
SP = re.compile(r"\bR13=([0-9a-f]+)")
# qemu-arm reads the request from the environment, spelt QEMU_ONE_INSN_PER_TB
# since qemu 8.1 and QEMU_SINGLESTEP before; it ignores the spelling it does
# not know.  cmake/qemu-board takes either.
ONE_INSN_PER_TB = ("QEMU_ONE_INSN_PER_TB", "QEMU_SINGLESTEP")


class Translations:
    """The translated blocks of a qemu log (in_asm), the latest translation at each
    address: how many instructions it holds (count) and its first instruction (first:
    address, bytes as qemu groups them, mnemonic, operands)."""

    def __init__(self):
        self.count = {}
        self.first = {}
        self._block = None
        self._instructions = {}

    def read(self, line):
        """Takes a line of the log: whether it was a translated block's."""
        if line.startswith("IN:"):
            self._block = None
            return True
        m = INSTRUCTION.match(line)
        if not m:
            return False
        if self._block is None:
            self._block = int(m.group(1), 16)
            self.count[self._block] = 0
            self.first[self._block] = (self._block, m.group(2), m.group(3), m.group(4).strip())
            self._instructions.pop(self._block, None)
        self.count[self._block] += 1
        return True

    def instruction(self, address):
        """The first instruction of the block at address, for the timing tables; None if untranslated."""
        if address not in self.first:
            return None
        if address not in self._instructions:
            at, groups, mnemonic, operands = self.first[address]
            self._instructions[address] = cores.Instruction(at, len(groups.replace(" ", "")) // 2, mnemonic,
                                                            operands)
        return self._instructions[address]


FACTS_FORMAT = 2


def facts_of(path):
    """The build's facts of its target, its lroundf.target.json (cmake/Facts.cmake)."""
    with open(path) as f:
        facts = json.load(f)
    if facts.get("format") != FACTS_FORMAT:
        sys.exit(f"{path}: facts of format {facts.get('format')}, and this counter reads format {FACTS_FORMAT}")
    return facts


def classes_of(facts):
    """The classes' names in their order, as the target's facts give them."""
    return [c["name"] for c in facts["classes"]]


def libgcc_symbols(facts):
    nm = subprocess.run([facts["tools"]["nm"], "--defined-only", facts["libgcc"]], check=True,
                        capture_output=True, text=True).stdout
    return {line.split()[-1] for line in nm.splitlines() if len(line.split()) == 3}


def entry_of(facts, program, symbol):
    nm = subprocess.run([facts["tools"]["nm"], program], check=True, capture_output=True, text=True).stdout
    for line in nm.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2] == symbol:
            return int(fields[0], 16)
    sys.exit(f"{program} does not define {symbol}")


def hook_call(facts, program, hook):
    """Addresses of `push {lr}; bl hook` inside lroundf (blx where the hook is
    in the other instruction set; clang's push is stmfd's encoding in ARM state)."""
    rows, why = listing.disassembly(facts["tools"]["objdump"], program)
    if rows is None:
        sys.exit(why)
    for offset, text in rows:
        if re.match(r"(push|stmfd\s+sp!,)\s+\{lr\}", text):
            push = offset
        if re.match(r"blx?\s+[0-9a-f]+ <" + re.escape(hook) + ">", text):
            return {push, offset}
    sys.exit(f"lroundf in {program} does not call {hook}")


@dataclass
class Call:
    """One call: instructions, cycles (low, nominal, high) by each core's table, and the stack it took."""
    counts: list = field(default_factory=lambda: [0, 0, 0, 0])  # own, hook, runtime, in lroundf
    cycles: dict = field(default_factory=dict)  # core: own, hook, runtime
    entry_sp: int = None
    own_sp: int = None    # the lowest sp that the routine's own instructions left
    lowest_sp: int = None  # the lowest sp of the whole call
    # Where a frame pushed before an instruction would reach deepest: the call's
    # depth there and the word that aligns the frame to 8 bytes below it.
    preempted: tuple = (0, 0)
    unpriced: dict = field(default_factory=dict)  # core: why its cycles are not priced, an instruction it lacks

    def stack(self):
        return self.entry_sp - self.own_sp, self.entry_sp - self.lowest_sp


def calls(emulator, program, klass, entry, runtime, instrumentation, tables, one_insn_per_tb=True):
    """Yields a Call for each call the driver makes; its cycles are priced by
    each of `tables`, {core: its table in cores.py}."""
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "trace")
        env = {k: v for k, v in os.environ.items() if k not in ONE_INSN_PER_TB}
        if one_insn_per_tb:
            env.update(dict.fromkeys(ONE_INSN_PER_TB, "1"))
        # cpu: the registers before each block, for sp.
        env.update(QEMU_LOG="nochain,exec,in_asm,cpu", QEMU_LOG_FILENAME=log)
        # An emulator that cannot run the program is the count's failure, said
        # in its own words, not a traceback.
        run = subprocess.run([emulator, program, klass], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             text=True, env=env)
        if run.returncode != 0:
            sys.exit(f"{emulator} {program} {klass}: exit status {run.returncode}: {run.stderr.strip()}")
        call = None
        blocks = Translations()
        pending = None  # (instruction, category) executed last in the call, priced once its successor is known
        previous = None
        after_own = False  # whether the registers logged next show the effect of an own instruction
        with open(log) as trace:
            for line in trace:
                if blocks.read(line):
                    continue
                if call is not None and line.startswith("R12="):
                    sp = int(SP.search(line).group(1), 16)
                    if call.entry_sp is None:
                        call.entry_sp = call.own_sp = sp
                    call.lowest_sp = sp if call.lowest_sp is None else min(call.lowest_sp, sp)
                    call.preempted = deepest([call.preempted, (call.entry_sp - sp, sp % 8)])
                    if after_own:
                        call.own_sp = min(call.own_sp, sp)
                    continue
                m = TRACE.match(line)
                if not m:
                    continue
                pc, symbol = int(m.group(1), 16), m.group(2)
                after_own = False
                if (call is not None or pc == entry) and blocks.count.get(pc) != 1:
                    sys.exit(f"{program}: refused: the traced block at {pc:#x} ({symbol or 'no symbol'}) holds "
                             f"{blocks.count.get(pc, 'an unknown number of')} instructions, so the trace's lines are not "
                             f"instructions; the emulator did not run one instruction per translation block")
                if call is not None and pending is not None:
                    done, category = pending
                    after_own = category == 0
                    following = blocks.instruction(pc)
                    step = cores.Step(done, pc != done.address + done.size, previous, pc,
                                      following.size if following else 0)
                    for core, table in tables.items():
                        if core in call.unpriced:
                            continue
                        try:
                            cost = cores.price(table, step)
                        except KeyError as e:
                            call.unpriced[core] = e.args[0]
                            continue
                        call.cycles[core][category] = [t + c for t, c in zip(call.cycles[core][category], cost)]
                    previous = done
                if pc == entry and call is None:
                    call = Call(cycles={core: [[0, 0, 0] for _ in range(3)] for core in tables})
                    previous = None
                if call is None:
                    continue
                if symbol == "lroundf":
                    call.counts[3] += 1
                    category = 1 if pc in instrumentation else 0
                elif symbol in runtime:
                    category = 2
                elif "drive_calls" in symbol:
                    yield call
                    call = pending = None
                    continue
                else:
                    category = 1
                call.counts[category] += 1
                pending = (blocks.instruction(pc), category)


def deepest(places):
    """Of (depth, padding) pairs, where a frame pushed would reach deepest, the deeper call first."""
    return max(places, key=lambda p: (sum(p), p[0]))


def frame(emulator, program, handler):
    """The frame pushed below sp when the driver's await_preemption is preempted (the core's
    exception frame on a board, the kernel's signal frame on Linux, as the emulator lays them
    out), less the word that aligns it to 8 bytes: sp in the loop less sp at the handler's
    first instruction."""
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "trace")
        env = {k: v for k, v in os.environ.items() if k not in ONE_INSN_PER_TB}
        env.update(QEMU_LOG="nochain,exec,cpu", QEMU_LOG_FILENAME=log)
        run = subprocess.run([emulator, program, "preempted"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             text=True, env=env)
        if run.returncode != 0:
            sys.exit(f"{emulator} {program} preempted: exit status {run.returncode}: {run.stderr.strip()}")
        symbol = waiting = None
        with open(log) as trace:
            for line in trace:
                m = TRACE.match(line)
                if m:
                    symbol = m.group(2)
                elif line.startswith("R12="):
                    sp = int(SP.search(line).group(1), 16)
                    if symbol == handler and waiting is not None:
                        return waiting - sp - waiting % 8
                    # Only a handler entered straight from the loop is its preemption.
                    waiting = sp if symbol == "await_preemption" else None
    sys.exit(f"{program}: no preemption of await_preemption by {handler} in the trace")


def spread(values):
    lo, hi = min(values), max(values)
    return f"{lo}" if lo == hi else f"{lo}-{hi}"


def priced(triples, exact):
    """Cycles over a class's calls: exact, or nominal with the least low and the most high
    where they differ."""
    lows, nominals, highs = zip(*triples)
    if exact:
        assert lows == nominals == highs
    if exact or lows == nominals == highs:
        return spread(nominals)
    return f"{spread(nominals)} ({min(lows)}-{max(highs)})"


def target_of(facts):
    """The compiler, the core (-mcpu=) or else the architecture, and the float ABI, as the
    build found them (cmake/Target.cmake): what the budgets are kept for."""
    return facts["compiler"], facts["core"] or "unknown", facts["float_abi"] or "soft"


def stack_usage(path):
    """What the build's -fstack-usage report (cmake/Module.cmake) says of lroundf: lines of
    `file:line:column:function<tab>bytes<tab>qualifiers`, the function as GCC or clang names it."""
    with open(path) as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3 and re.search(r"\blroundf\b", fields[0].rsplit(":", 1)[-1]):
                return int(fields[1])
    sys.exit(f"{path} has no line for lroundf")


def budgets_of(path, target):
    """The budgets written for the target, {figure: one per class}, from lines of
    `compiler core float-abi figure small adjusted integral saturated`."""
    found = {}
    with open(path) as f:
        for line in f:
            fields = line.split("#")[0].split()
            if fields and tuple(fields[:3]) == target:
                found[fields[3]] = [int(v) for v in fields[4:8]]
    return found


def runtime_members(facts):
    """{symbol: (member, bytes of flash)} of the libgcc members that define the runtime calls:
    the sizes of each member's sections that take space in the image (.text, .rodata, .data)."""
    nm = subprocess.run([facts["tools"]["nm"], "-A", "--defined-only", facts["libgcc"]], check=True,
                        capture_output=True, text=True).stdout
    defined = {}
    for line in nm.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1].isupper() and fields[2] in facts["runtime_calls"]:
            defined[fields[2]] = fields[0].rsplit(":", 2)[1]
    flash = listing.flash_of_members(facts["tools"]["objdump"], facts["libgcc"])
    return {symbol: (m, flash[m]) for symbol, m in defined.items()}


# The counter's tables, by what they hold; a document's table with one of these
# headers is held to the counter's rows (lroundf.datasheet).
HEADERS = {
    "instructions": ("class", "calls", "own", "hook", "runtime", "total", "in lroundf"),
    "cycles": ("class", "own", "hook", "runtime", "total"),
    "stack": ("class", "own frame", "whole call"),
    "preempted": ("class", "interrupted call", "frame", "handler's call", "total"),
    "objects": ("object", ".text", "-fstack-usage"),
}


def print_table(kind, rows):
    header = HEADERS[kind]
    print("| " + " | ".join(header) + " |")
    print("|---|" + "---:|" * (len(header) - 1))
    for row in rows:
        print("| " + " | ".join(row) + " |")


def figures_of(facts, objects):
    """The figures a document's paragraph may state (lroundf.datasheet), by name: .text, the
    shipped module's; runtime, the flash of the libgcc members of the runtime calls;
    member:SYMBOL, that of the member that defines SYMBOL."""
    members = None

    def figure(name):
        nonlocal members
        if name == ".text":
            return objects[facts["compiler"]]
        if name == "runtime" or name.startswith("member:"):
            if members is None:
                members = runtime_members(facts)
            if name == "runtime":
                return sum(dict(members.values()).values())
            symbol = name[len("member:"):]
            if symbol not in members:
                raise KeyError(f"{symbol} is not a runtime call of this target's, whose libgcc member the count "
                               f"would measure")
            return members[symbol][1]
        raise KeyError(f"no figure {name} (.text, runtime, member:SYMBOL)")
    return figure


COMPILED_BY = (("gcc", re.compile(r"\bGCC: \(.*?\) (\d+)\.")), ("clang", re.compile(r"\bclang version (\d+)\.")))
# libgcc's directory is named for its GCC: .../gcc/arm-none-eabi/12.2.1/..., .../gcc-cross/arm-linux-gnueabi/12/.
LIBGCC_RELEASE = re.compile(r"/gcc(?:-cross)?/[^/]+/(\d+)(?:\.[\d.]+)?/")


def compilers_of(facts, files):
    """{compiler: {major versions}} of what made the build's objects (their .comment) and its
    runtime (libgcc's directory)."""
    found = {}
    for path in files.values():
        dump = subprocess.run([facts["tools"]["readelf"], "-p", ".comment", path], capture_output=True,
                              text=True).stdout
        for name, pattern in COMPILED_BY:
            for major in pattern.findall(dump):
                found.setdefault(name, set()).add(int(major))
    m = LIBGCC_RELEASE.search(facts.get("libgcc") or "")
    if m:
        found.setdefault("gcc", set()).add(int(m.group(1)))
    return found


def check_documents(args, facts, targets, core, counted, objects, compilers):
    """Holds every marked block of the documents for the build's targets against what the
    count printed (`counted`: {(kind, core or None): rows}); returns the differences and
    what was compared or not, for the notes.  A document whose figures are of another
    release of a compiler the build used (`compilers`, compilers_of) is not compared."""
    differences = []
    notes = []
    figure = figures_of(facts, objects)
    by_header = {h: k for k, h in HEADERS.items()}
    for path in args.datasheet:
        try:
            document = datasheet.read(path)
            blocks, stated = document.blocks, document.toolchain
        except (OSError, ValueError) as e:
            sys.exit(f"--datasheet: {e}")
        other = {name: sorted(compilers[name]) for name, major in stated.items()
                 if name in compilers and compilers[name] != {major}}
        if other:
            notes.append(f"{path}: its figures are of " + ", ".join(f"{n} {m}" for n, m in stated.items()) +
                         "; this build's are of " + ", ".join(f"{n} {'/'.join(map(str, m))}"
                                                             for n, m in other.items()) + ": not compared")
            continue
        compared = 0
        held = []  # the targets it has figures of
        for block in blocks:
            for key in block.targets:
                c = next((c for c, t in targets.items() if t == key), None)
                if c is None:
                    continue
                if key not in held:
                    held.append(key)
                if block.figures is not None:
                    stated = block.numbers
                    if len(stated) != len(block.figures):
                        differences.append(f"{block.where()}: {len(stated)} numbers where the mark names "
                                           f"{len(block.figures)} figures ({' '.join(block.figures)})")
                        continue
                    for name, (line, value) in zip(block.figures, stated):
                        try:
                            measured = figure(name)
                        except KeyError as e:
                            sys.exit(f"{block.where(line)}: {e.args[0]}")
                        if value != measured:
                            differences.append(f"{block.where(line)}: {' '.join(key)}: {name} {value} in the "
                                               f"document, {measured} measured")
                        compared += 1
                    continue
                for table in block.tables:
                    kind = by_header.get(table.header)
                    what = f"{' '.join(key)}, {kind}"
                    if kind is None:
                        differences.append(f"{block.where(table.line)}: a table the count does not print, "
                                           f"| {' | '.join(table.header)} |")
                        continue
                    if kind == "objects" and c != core:
                        notes.append(f"{block.where(table.line)}: the objects of {' '.join(key)} are its own "
                                     f"build's, not compared here")
                        continue
                    rows = counted.get((kind, c if kind == "cycles" else None))
                    if rows is None:
                        differences.append(f"{block.where(table.line)}: {what}: the count prices no cycles of "
                                           f"{c} (above)")
                        continue
                    unmeasured = ()
                    if kind == "objects":
                        unmeasured = {r[0] for _, r in table.rows} - set(objects)
                    found, left = datasheet.compare_table(block, table, what, (HEADERS[kind], rows), unmeasured)
                    differences += found
                    compared += len(table.rows) - len(left)
                    for label in left:
                        notes.append(f"{block.where(table.line)}: no {label} object in this build, its row not "
                                     f"compared")
        if compared:
            notes.append(f"{path}: {compared} rows and figures of {', '.join(' '.join(t) for t in held)} "
                         f"compared")
        else:
            named = ", ".join(" ".join(t) for t in targets.values())
            notes.append(f"{path} marks no figures of {named}: not compared")
    return differences, notes


def arguments():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("program", help="the count driver, built for the target")
    ap.add_argument("--facts", required=True,
                    help="the build's lroundf.target.json: its compiler, tools, hook and runtime")
    ap.add_argument("--emulator", required=True, help="how to run it: the build's emulate script")
    ap.add_argument("--object", required=True, help="the module's object, whose .text size is printed")
    ap.add_argument("--stack-usage", help="the module's -fstack-usage report, printed beside the measured frame")
    ap.add_argument("--same-code", action="append", default=[], metavar="CORE=OBJECT",
                    help="the module compiled for another core: where its code is the object's, the trace is "
                         "priced by that core's table too, and held to its budgets where the file has them")
    ap.add_argument("--other-compiler", action="append", default=[], metavar="COMPILER=OBJECT",
                    help="the module as another compiler compiles it for the same target, whose .text is "
                         "printed beside the module's")
    ap.add_argument("--budgets", help="fail when an own figure exceeds the target's line in this file")
    ap.add_argument("--datasheet", action="append", default=[], metavar="DOCUMENT",
                    help="fail when a figure this document marks for the target (lroundf.datasheet) is not "
                         "the one measured; a target it has none of is not compared, and said so")
    ap.add_argument("--whole-blocks", action="store_true",
                    help="trace whole translation blocks, without one instruction per block: the counter "
                         "must refuse that trace (the suite's test of the refusal)")
    return ap.parse_args()


def count(args):
    """Prints the figures; under --budgets or --datasheet, returns the verdict, why and a
    note, or exits with the failure."""
    facts = facts_of(args.facts)
    runtime = libgcc_symbols(facts)
    entry = entry_of(facts, args.program, "lroundf")
    instrumentation = hook_call(facts, args.program, facts["profile_hook"])
    target = target_of(facts)
    core = target[1]
    # The cores whose cycles the trace gives: the build's own, then those of the same code.
    targets = {core: target}
    differing = []
    for item in args.same_code:
        other, _, path = item.partition("=")
        if listing.code(facts["tools"]["objdump"], path) == listing.code(facts["tools"]["objdump"], args.object):
            targets[other] = (target[0], other, *target[2:])
        else:
            differing.append(other)
    tables = {c: cores.CORES[c] for c in targets if cores.CORES.get(c) is not None}
    budgets = {}
    unheld = None
    if args.budgets and not os.path.isfile(args.budgets):
        sys.exit(f"no budgets file {args.budgets}")
    if args.budgets:
        budgets = {c: budgets_of(args.budgets, t) for c, t in targets.items()}
        # A user's own configuration, which the project never measured, is
        # measured and passes: the lack of a line is no fault of the build's.
        # The project's own presets have theirs (budgets_cover_presets).
        if not budgets[core]:
            unheld = (f"the project holds no figures for {' '.join(target)} ({args.budgets} has no line): "
                      "measured, and held to no budget")
    # Every class is measured before a figure is printed.
    measured = {}
    classes = classes_of(facts)
    for klass in classes:
        rows = list(calls(args.emulator, args.program, klass, entry, runtime, instrumentation, tables,
                          not args.whole_blocks))
        if not rows:
            sys.exit(f"{args.program}: no call of lroundf from drive_calls in the trace of {klass}")
        measured[klass] = rows

    counted = {}  # the tables printed, {(kind, core or None): rows}
    print(f"instructions ({' '.join(target)}):")
    rows = []
    for klass, calls_of in measured.items():
        own, hook, rt, inside = zip(*(r.counts for r in calls_of))
        total = [sum(r.counts[:3]) for r in calls_of]
        rows.append((klass, str(len(calls_of)), spread(own), spread(hook), spread(rt), spread(total),
                     spread(inside)))
    counted["instructions", None] = rows
    print_table("instructions", rows)
    unpriced = {}
    for c in targets:
        same = "" if c == core else ", the same code"
        unpriced[c] = next((r.unpriced[c] for rows in measured.values() for r in rows if c in r.unpriced), None)
        if unpriced[c]:
            print(f"\ncycles of {c}: not priced; {unpriced[c]}")
        elif c not in tables:
            why = ("no published table fixes its timing of a trace" if c in cores.CORES else
                   "bench/cores.py has no timing table for it")
            print(f"\ncycles of {c}: none; {why}")
        else:
            exact = c in cores.EXACT
            print(f"\ncycles ({c}{same}, zero wait states, " +
                  ("exact" if exact else "nominal (least low-most high)") + "):")
            rows = []
            for klass, calls_of in measured.items():
                total = [[sum(t) for t in zip(*r.cycles[c])] for r in calls_of]
                rows.append((klass, *(priced([r.cycles[c][k] for r in calls_of], exact) for k in range(3)),
                             priced(total, exact)))
            counted["cycles", c] = rows
            print_table("cycles", rows)
    for c in differing:
        print(f"\ncycles of {c}: not priced; the module compiled for it differs from this build's: "
              f"the {c} needs a build of its own")
    print("\nstack, bytes below sp at the call:")
    rows = []
    for klass, calls_of in measured.items():
        own, whole = zip(*(r.stack() for r in calls_of))
        rows.append((klass, spread(own), spread(whole)))
    counted["stack", None] = rows
    print_table("stack", rows)
    # A call interrupted where its frame reaches deepest, by a handler that makes the deepest call.
    pushed = frame(args.emulator, args.program, "board_systick" if facts.get("board") else "on_preemption")
    handler = max(r.entry_sp - r.lowest_sp for calls_of in measured.values() for r in calls_of)
    print(f"\nstack of a preempted call, bytes below sp at the call (a frame of {pushed}, "
          f"and a word more where sp is not 8-byte aligned):")
    rows = []
    for klass, calls_of in measured.items():
        depth, pad = deepest(r.preempted for r in calls_of)
        rows.append((klass, str(depth), str(pushed + pad), str(handler), str(depth + pushed + pad + handler)))
    counted["preempted", None] = rows
    print_table("preempted", rows)
    # The module's .text and -fstack-usage, and each other compiler's .text.
    files = {facts["compiler"]: args.object}
    for item in args.other_compiler:
        other, _, path = item.partition("=")
        files[other] = path
    objects = {name: listing.text_size(facts["tools"]["objdump"], path) for name, path in files.items()}
    usage = str(stack_usage(args.stack_usage)) if args.stack_usage else ""
    rows = [(name, str(size), usage if name == facts["compiler"] else "") for name, size in objects.items()]
    counted["objects", None] = rows
    print("\nobjects, bytes (" + "; ".join(f"{name}: {path}" for name, path in files.items()) + "):")
    print_table("objects", rows)

    failures = []
    notes = []
    if args.datasheet:
        differences, notes = check_documents(args, facts, targets, core, counted, objects,
                                             compilers_of(facts, files))
        print()
        for note in notes:
            print(note)
        failures += differences
    held = None
    if unheld:
        print(unheld)
    if any(budgets.values()):
        over = []
        for c, lines in budgets.items():
            for figure, limits in lines.items():
                for klass, limit in zip(classes, limits):
                    rows = measured[klass]
                    if figure == "own-instructions":
                        value = max(r.counts[0] for r in rows)
                    elif figure == "own-cycles":
                        if c not in tables or unpriced[c]:
                            sys.exit(f"{args.budgets}: own cycles for {c}, whose cycles are not priced")
                        value = max(r.cycles[c][0][1] for r in rows)
                    else:
                        sys.exit(f"{args.budgets}: no figure {figure} (own-instructions, own-cycles)")
                    if value > limit:
                        over.append(f"{klass} {figure} {value}" + ("" if c == core else f" of {c}") +
                                    f", over its budget of {limit}")
        if over:
            failures.insert(0, f"{args.program}: " + "; ".join(over) + f" ({args.budgets})")
        else:
            named = ", ".join(" ".join(targets[c]) for c, lines in budgets.items() if lines)
            held = f"within the budgets of {args.budgets} ({named})"
            print(held)
    if failures:
        sys.exit("\n".join(failures))
    if not args.budgets and not args.datasheet:
        return None
    notes = "; ".join([n for n in (unheld, held) if n] + notes) or None
    return "passed", None, notes


def main():
    args = arguments()
    if not args.budgets and not args.datasheet:
        count(args)
        return
    # The result line is the output's last whatever ends the count: a failure's
    # words go to stderr first, with the exit status they had.
    status = 0
    try:
        verdict, reason, notes = count(args)
    except SystemExit as e:
        verdict, notes = "failed", None
        if isinstance(e.code, str):
            reason = e.code[len("FAILED: "):] if e.code.startswith("FAILED: ") else e.code
            sys.stdout.flush()
            print(e.code, file=sys.stderr, flush=True)
            status = 1
        else:
            status = e.code
            reason = f"exit status {e.code}"
    except Exception as e:  # reported as uncaught, with its status
        sys.stdout.flush()
        traceback.print_exc()
        sys.stderr.flush()
        verdict, reason, notes = "failed", f"{type(e).__name__}: {e}", None
        status = 1
    # The verdict under --budgets as one line, for a program to read where the lines above are for people.
    result.write(verdict, reason, notes)
    sys.exit(status)


if __name__ == "__main__":
    main()
