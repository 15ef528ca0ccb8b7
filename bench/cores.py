# SPDX-License-Identifier: MIT
"""Cycles of an executed instruction on each core, from Arm's published timing
tables, at zero wait states and without interrupts.

A core is one entry of CORES, named as the compiler names it (`-mcpu=`): a
table from the kind of an instruction (kind_of) to its cost, a function of
what the trace tells about that execution (Step) that returns the low,
nominal and high cycles.  Where the table fixes the count, the three are
equal.  A core whose timing no published table fixes (dual issue, branch
prediction: the Cortex-M7 and Cortex-M55; and the Cortex-M33, for which no
per-instruction table is at hand) maps to None and gets instructions only.  An
instruction whose kind its core's table does not price stops the count: a
figure with a guessed term would look as exact as the others.
"""
import re
from dataclasses import dataclass

CONDITIONS = ("eq", "ne", "cs", "hs", "cc", "lo", "mi", "pl", "vs", "vc", "hi", "ls", "ge", "lt", "gt", "le", "al")
ALU = {"mov", "mvn", "add", "adc", "sub", "sbc", "rsb", "rsc", "and", "orr", "eor", "bic", "orn", "lsl", "lsr",
       "asr", "ror", "rrx", "neg", "cmp", "cmn", "tst", "teq", "ubfx", "sbfx", "bfi", "bfc", "clz", "rbit", "rev",
       "rev16", "revsh", "sxtb", "sxth", "uxtb", "uxth", "movw", "movt", "adr", "nop", "usat", "ssat"}
COMPARE = {"cmp", "cmn", "tst", "teq"}
LOAD = {"ldr", "ldrb", "ldrh", "ldrsb", "ldrsh"}
STORE = {"str", "strb", "strh"}
MULTIPLE_LOAD = {"ldm", "ldmia", "ldmfd", "ldmdb", "pop"}
MULTIPLE_STORE = {"stm", "stmia", "stmea", "stmdb", "stmfd", "push"}
SYSTEM = {"mrs", "msr", "isb", "dmb", "dsb"}
REGISTER = re.compile(r"\b(r1[0-5]|r[0-9]|sb|sl|fp|ip|sp|lr|pc)\b")
ALIASES = {"sb": "r9", "sl": "r10", "fp": "r11", "ip": "r12", "sp": "r13", "lr": "r14", "pc": "r15"}


def registers(text):
    return {ALIASES.get(r, r) for r in REGISTER.findall(text)}


@dataclass
class Instruction:
    """One instruction as qemu's in_asm prints it: address, size, mnemonic, operands."""
    address: int
    size: int
    mnemonic: str
    operands: str

    def __post_init__(self):
        self.base, self.conditional, self.sets_flags = split_mnemonic(self.mnemonic)
        self.kind = kind_of(self)

    def listed(self):
        """Registers between braces (push, pop, ldm, stm)."""
        m = re.search(r"\{([^}]*)\}", self.operands)
        return registers(m.group(1)) if m else set()

    def address_registers(self):
        """Registers a load or store forms its address from."""
        if self.base in MULTIPLE_LOAD | MULTIPLE_STORE:
            return {"r13"} if self.base in ("push", "pop") else registers(self.operands.split(",")[0])
        m = re.search(r"\[([^\]]*)\]", self.operands)
        return registers(m.group(1)) if m else set()

    def written(self):
        """Registers the instruction writes as its result (not a base's write-back)."""
        first = registers(self.operands.split(",")[0])
        if self.base in MULTIPLE_LOAD:
            return self.listed()
        if self.base in ALU - COMPARE or self.base in LOAD or self.base.startswith("mul") or self.base == "mla":
            return first
        if self.base in ("ldrd", "umull", "smull", "umlal", "smlal"):
            return registers(",".join(self.operands.split(",")[:2]))
        return set()


def split_mnemonic(mnemonic):
    """(base, conditional, sets flags) of a mnemonic such as `lsls`, `addne.w` or `bls`."""
    m = mnemonic.split(".")[0]
    if not m:  # a directive, such as the disassembler's .inst for what it cannot decode
        return mnemonic, False, False
    if m.startswith("it") and re.fullmatch(r"it[te]{0,3}", m):
        return "it", False, False
    if m[0] == "b" and m[1:] in CONDITIONS:
        return "b", m[1:] != "al", False
    for cc in CONDITIONS:
        if m.endswith(cc) and len(m) > len(cc) and valid(m[: -len(cc)]):
            base, _, flags = split_mnemonic(m[: -len(cc)])
            return base, cc != "al", flags
    if valid(m):
        return m, False, False
    if m.endswith("s") and valid(m[:-1]):
        return m[:-1], False, True
    return m, False, False


def valid(m):
    return m in ALU | LOAD | STORE | MULTIPLE_LOAD | MULTIPLE_STORE | SYSTEM or m in {
        "b", "bl", "bx", "blx", "cbz", "cbnz", "mul", "mla", "mls", "umull", "smull", "umlal", "smlal", "sdiv",
        "udiv", "ldrd", "strd", "svc", "bkpt", "tbb", "tbh"}


def kind_of(i):
    """What a timing table prices an instruction as."""
    b = i.base
    to_pc = "r15" in registers(i.operands.split(",")[0]) if i.operands else False
    if b in ("b", "bl"):
        return "b" if b == "b" and not i.conditional else ("bcc" if b == "b" else "bl")
    if b in ("bx", "blx"):
        if b == "blx" and not registers(i.operands):
            return "bl"  # to an immediate, changing the instruction set
        return "bx_lr" if registers(i.operands) == {"r14"} else "bx"
    if b in ("cbz", "cbnz"):
        return "bcc"
    if b in ALU:
        return "alu_pc" if to_pc and b not in COMPARE else "alu"
    if b in LOAD:
        return "ldr_pc" if to_pc else "load"
    if b in STORE:
        addressing = i.operands.partition("[")[2]
        return "store_imm" if len(registers(addressing)) == 1 else "store"
    if b in MULTIPLE_LOAD:
        return "pop_pc" if "r15" in i.listed() else "multiple"
    if b in MULTIPLE_STORE:
        return "multiple"
    if b in ("ldrd", "strd"):
        return "double"
    if b in ("mul", "mla", "mls", "umull", "smull", "umlal", "smlal", "sdiv", "udiv", "it"):
        return b if b in ("mul", "it") else ("mla" if b in ("mla", "mls") else
                                             ("long_multiply" if b.endswith("l") else "divide"))
    if b in SYSTEM:
        return "system"
    return "unknown"


@dataclass
class Step:
    """One execution of an instruction, as the trace shows it."""
    instruction: Instruction
    taken: bool           # control went elsewhere than the next instruction
    previous: Instruction  # the instruction executed just before, or None
    target_address: int   # the address of the instruction executed next
    target_size: int      # and its size


def fixed(n):
    return lambda s: (n, n, n)


def transfers(s):
    """N, the registers a multiple load or store moves (PC included, as the M0 table reads)."""
    return len(s.instruction.listed())


# -- Cortex-M0: Cortex-M0 Technical Reference Manual r0p0, DDI 0432C, table 3.1 ----------------
# Exact at zero wait states: the figure depends only on the instruction and whether a
# branch is taken.  Conventions:
# - B<cc> (and a conditional branch of any form) is 3 taken, 1 not taken, read from the trace
#   as whether the next instruction executed is the one that follows;
# - POP with PC is 4 + N with N counting every register in the list, PC included, as the
#   table reads (`pop {r4, pc}` is 6);
# - MOV or ADD with PC as destination is 3, as BX and BLX (register) are;
# - MULS is an implementation option, 1 or 32 cycles: low and high.
CORTEX_M0 = {
    "alu": fixed(1),
    "alu_pc": fixed(3),
    "b": fixed(3),
    "bcc": lambda s: fixed(3 if s.taken else 1)(s),
    "bl": fixed(4),
    "bx": fixed(3),
    "bx_lr": fixed(3),
    "load": fixed(2),
    "store": fixed(2),
    "store_imm": fixed(2),
    "multiple": lambda s: fixed(1 + transfers(s))(s),
    "pop_pc": lambda s: fixed(4 + transfers(s))(s),
    "mul": lambda s: (1, 1, 32),
    "system": fixed(4),
}


# -- Cortex-M0+: Cortex-M0+ Technical Reference Manual r0p1, DDI 0484C, table 3.1 -------------
# The Cortex-M0's instruction set on a two-stage pipeline: a branch refills in one cycle
# fewer, and the conventions above hold with those figures (B<cc> 2 taken, 1 not; `pop` with
# `pc` 3 + N).  A single load or store is 2, and the table lets one that directly follows
# another single load or store pipeline with it and take 1: nominal 2, low 1 there.  The
# system instructions are not on the routine's path and the table is not read for them.
SINGLE = {"load", "store", "store_imm"}


def m0plus_transfer(s):
    p = s.previous
    return (1 if p is not None and p.kind in SINGLE else 2, 2, 2)


CORTEX_M0PLUS = {
    "alu": fixed(1),
    "alu_pc": fixed(2),
    "b": fixed(2),
    "bcc": lambda s: fixed(2 if s.taken else 1)(s),
    "bl": fixed(3),
    "bx": fixed(2),
    "bx_lr": fixed(2),
    "load": m0plus_transfer,
    "store": m0plus_transfer,
    "store_imm": m0plus_transfer,
    "multiple": lambda s: fixed(1 + transfers(s))(s),
    "pop_pc": lambda s: fixed(3 + transfers(s))(s),
    "mul": lambda s: (1, 1, 32),
}


# -- Cortex-M3: Cortex-M3 Technical Reference Manual r2p1 (Arm 100165_0201), table 3-1 and
# section 3.3.2 (load/store timings) ------------------------------------------------------------
# A taken branch is 1 + P, P the pipeline refill, 1 to 3.  Conventions, nominal (low, high):
# - P is 1 (1, 3) for a target known at decode: an immediate branch, and BX LR, which is
#   forwarded; 2 (1, 3) for BX or BLX of another register and MOV/ADD to PC; 3 (1, 3) for a
#   target read from memory (POP with PC, LDR into PC);
# - the high bound adds 1 for a taken branch to a 32-bit instruction that is not word aligned
#   (measured by others on the M3/M4 family, not in the table);
# - B<cc>, CBZ and CBNZ not taken are 1;
# - LDR is 2, 1 when it directly follows another LDR whose result it does not use for its
#   address; a load or store whose address register the previous instruction wrote is 1 more;
#   STR with an immediate offset is 1 (buffered), other STR forms 2;
# - LDM, STM, PUSH, POP are 1 + N, N the registers listed (PC included); LDRD and STRD are
#   read as two transfers, 1 + 2;
# - IT is 1, and 0 low, where it folds behind a 16-bit instruction;
# - an instruction whose condition fails inside an IT block is priced as executed, and 1 low;
# - the data-dependent MUL-family and divide ranges are low and high, their middle nominal.
def m3_branch(nominal, taken_always=True):
    def cost(s):
        if not (taken_always or s.taken):
            return (1, 1, 1)
        unaligned = 1 if s.target_size == 4 and s.target_address % 4 else 0
        return (2, 1 + nominal, 4 + unaligned)
    return cost


def m3_address(s):
    """The load-store unit's terms: 1 more when the previous instruction computed the address."""
    p = s.previous
    return 1 if p is not None and p.written() & s.instruction.address_registers() else 0


def m3_load(s):
    p = s.previous
    pipelined = p is not None and p.kind == "load" and not p.written() & s.instruction.address_registers()
    n = (1 if pipelined else 2) + m3_address(s)
    return (n, n, n)


def m3_store(immediate):
    def cost(s):
        n = (1 if immediate else 2) + m3_address(s)
        return (n, n, n)
    return cost


def m3_pop_pc(s):
    n = 1 + transfers(s)
    unaligned = 1 if s.target_size == 4 and s.target_address % 4 else 0
    return (n + 1, n + 3, n + 3 + unaligned)


def m3_ldr_pc(s):
    unaligned = 1 if s.target_size == 4 and s.target_address % 4 else 0
    return (3, 5, 5 + unaligned)


def m3_it(s):
    p = s.previous
    return (0 if p is not None and p.size == 2 else 1, 1, 1)


def conditional_floor(table):
    """An instruction in an IT block whose condition may have failed: 1 cycle low."""
    def price(kind, s):
        lo, nominal, hi = table[kind](s)
        if s.instruction.conditional and kind not in ("b", "bcc"):
            lo = min(lo, 1)
        return lo, nominal, hi
    return price


CORTEX_M3 = {
    "alu": fixed(1),
    "alu_pc": m3_branch(2),
    "b": m3_branch(1),
    "bcc": m3_branch(1, taken_always=False),
    "bl": m3_branch(1),
    "bx": m3_branch(2),
    "bx_lr": m3_branch(1),
    "load": m3_load,
    "ldr_pc": m3_ldr_pc,
    "store": m3_store(False),
    "store_imm": m3_store(True),
    "multiple": lambda s: fixed(1 + transfers(s))(s),
    "double": fixed(3),
    "pop_pc": m3_pop_pc,
    "it": m3_it,
    "mul": fixed(1),
    "mla": fixed(2),
    "long_multiply": lambda s: (3, 4, 5),
    "divide": lambda s: (2, 7, 12),
    "system": lambda s: (2, 2, 4),
}

# The compiler's name of each core.  The Cortex-M4 shares the M3's timings for these
# instructions; the dual-issue cores have no table that fixes a trace's count.  A core the
# compiler names that is not here is reported without cycles, as one mapped to None.
CORES = {
    "cortex-m0": CORTEX_M0,
    "cortex-m0plus": CORTEX_M0PLUS,
    "cortex-m3": CORTEX_M3,
    "cortex-m4": CORTEX_M3,
    "cortex-m7": None,
    "cortex-m33": None,
    "cortex-m55": None,
}

# Where a table's figure is exact, low equals high; the report says which.
EXACT = {"cortex-m0"}


def price(table, step):
    """(low, nominal, high) cycles of one step on the core of `table`."""
    kind = step.instruction.kind
    if kind not in table:
        raise KeyError(f"{step.instruction.mnemonic} {step.instruction.operands} at {step.instruction.address:#x} "
                       f"(priced as {kind}) is not in the core's timing table")
    return conditional_floor(table)(kind, step)
