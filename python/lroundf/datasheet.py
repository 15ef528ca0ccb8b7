# SPDX-License-Identifier: MIT
"""The figures a document states of a target, where it marks them for the
counter (target_instructions.py --datasheet) to hold against what it measures.

A mark is a comment line, `<!-- counted: TARGET; TARGET -->` in Markdown or
`.\\" counted: TARGET` in a manual page, each TARGET being the compiler, core
and float ABI as bench/budgets and lroundf.target.json have them:

- alone, it marks the tables below it, up to the next heading or mark, whose
  header is one the counter prints: each of their rows, by its first cell, is
  a row the counter prints for that target, cell for cell;
- followed by `: FIGURE...`, it marks the paragraph below it, whose numbers,
  in order, are those figures (FIGURES in target_instructions.py).

Backticks are a document's own and are not compared.

A document with marks also says which compilers its figures are of, by
major version, in one line `<!-- counted with: gcc 12; clang 14 -->` (or
`.\\" counted with: ...`): another release of a compiler compiles other
code, so a build made by one is not compared with it (Document.toolchain).
"""
import re
from dataclasses import dataclass, field

MARK = re.compile(r'^\s*(?:<!--|\.\\")\s*counted:\s*(.*?)\s*(?:-->)?\s*$')
WITH = re.compile(r'^\s*(?:<!--|\.\\")\s*counted with:\s*(.*?)\s*(?:-->)?\s*$')
HEADING = re.compile(r"^(#+\s|\.S[HS]\b)")
# Where a paragraph of a manual page ends.
BREAK = re.compile(r"^\.(PP|LP|P|TP|IP|HP|SH|SS|EX|EE)\b")
# A number standing alone: not the 3 of Cortex-M3, the 2 of f2d, nor the digits of 12.2.
NUMBER = re.compile(r"(?<![\w.\-])\d+(?![\w]|\.\d)")


@dataclass
class Table:
    line: int
    header: tuple
    rows: list = field(default_factory=list)  # (line, cells)


@dataclass
class Block:
    path: str
    line: int
    section: str
    targets: list
    figures: list = None  # a paragraph's figures, in order; None for tables
    tables: list = field(default_factory=list)
    numbers: list = field(default_factory=list)  # (line, value)

    def where(self, line=None):
        return f"{self.path}:{line or self.line} ({self.section})"


def cells(line):
    return tuple(c.strip().replace("`", "") for c in line.strip().strip("|").split("|"))


def target_key(text, path, number):
    fields = tuple(text.split())
    if len(fields) != 3:
        raise ValueError(f"{path}:{number}: a counted target is compiler, core and float ABI, not '{text}'")
    return fields


@dataclass
class Document:
    blocks: list  # its marked blocks
    toolchain: dict  # {compiler: major version} its figures are of


def read(path):
    """A document's marked blocks and the compilers its figures are of, in one
    pass; ValueError where a document with marks says none, or says it twice."""
    with open(path) as f:
        lines = f.read().splitlines()
    found = []
    stated = None
    section = "top"
    block = None
    table = None
    for number, line in enumerate(lines, 1):
        w = WITH.match(line)
        if w:
            if stated is not None:
                raise ValueError(f"{path}:{number}: a second 'counted with' line")
            stated = {}
            for item in w.group(1).split(";"):
                fields = item.split()
                if len(fields) != 2 or not fields[1].isdigit():
                    raise ValueError(f"{path}:{number}: 'counted with' names a compiler and its major "
                                     f"version, as gcc 12, not '{item.strip()}'")
                stated[fields[0]] = int(fields[1])
            continue
        m = MARK.match(line)
        heading = HEADING.match(line)
        if m or heading:
            block = table = None
        if heading:
            section = re.sub(r"^(#+\s+|\.S[HS]\s+)", "", line).strip().strip('"')
            continue
        if m:
            targets, _, figures = m.group(1).partition(":")
            block = Block(path, number, section,
                          [target_key(t, path, number) for t in targets.split(";") if t.strip()],
                          figures.split() if figures.strip() else None)
            if not block.targets:
                raise ValueError(f"{path}:{number}: a mark that names no target")
            found.append(block)
            continue
        if block is None:
            continue
        if block.figures is not None:
            if not line.strip() or BREAK.match(line):
                block = None
                continue
            if line.startswith('.\\"'):
                continue
            text = re.sub(r"`[^`]*`", "", line)
            block.numbers += [(number, int(n)) for n in NUMBER.findall(text)]
            continue
        if not line.lstrip().startswith("|"):
            table = None
            continue
        if table is None:
            table = Table(number, cells(line))
            block.tables.append(table)
        elif not re.fullmatch(r"[|:\- ]+", line.strip()):
            table.rows.append((number, cells(line)))
    if found and stated is None:
        raise ValueError(f"{path}: marks figures but not which compilers they are of "
                         f"(<!-- counted with: gcc 12; clang 14 -->)")
    return Document(found, stated or {})


def blocks_of(path):
    """The marked blocks of a document."""
    return read(path).blocks


def compare_table(block, table, what, measured, unmeasured=()):
    """The differences of a document's table from the counter's (header, rows), as messages;
    rows whose label is in `unmeasured` are left out, and returned."""
    header, rows = measured
    by_label = {r[0]: r for r in rows}
    differences = []
    seen = set()
    left = []
    for line, row in table.rows:
        label = row[0]
        seen.add(label)
        if label in unmeasured:
            left.append(label)
            continue
        if label not in by_label:
            differences.append(f"{block.where(line)}: {what}, row {label}: the count has no such row")
            continue
        counted = by_label[label]
        for i, column in enumerate(header[1:], 1):
            stated = row[i] if i < len(row) else ""
            value = counted[i] if i < len(counted) else ""
            if stated != value:
                differences.append(f"{block.where(line)}: {what}, row {label}: {column} {stated or 'blank'} "
                                   f"in the document, {value or 'blank'} measured")
        if len(row) > len(header):
            differences.append(f"{block.where(line)}: {what}, row {label}: {len(row)} cells, the count's "
                               f"table {len(header)}")
    for label in by_label:
        if label not in seen:
            differences.append(f"{block.where(table.line)}: {what}: no row {label}, which the count has: "
                               f"| {' | '.join(by_label[label])} |")
    return differences, left
