# SPDX-License-Identifier: MIT
"""The table of the kinds of test a build registers (tests/kinds), as far as
the promises need it: each row's name and the promises it backs.  The build
registers its tests from the same table; verify reads the copy it carries,
packed beside it, and holds a record's mapping to it."""
import os
import pkgutil
import re

MODES = ("to_nearest", "upward", "downward", "toward_zero")
DIRECTED = MODES[1:]

# The placeholders of a row's name, and the words each stands for.
PLACEHOLDERS = {"<mode>": ("mode", "|".join(MODES)), "<directed>": ("mode", "|".join(DIRECTED)),
                "<first>": ("first", "0x[0-9a-f]{8}")}
SEPARATOR = " | "


def table_text():
    """The table this package carries: the one packed into it, or the
    checkout's that it sits in (python/lroundf in a checkout)."""
    try:
        data = pkgutil.get_data(__package__, "kinds")
    except OSError:
        data = None
    if data is None:
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "kinds"),
                  encoding="utf-8") as f:
            return f.read()
    return data.decode("utf-8")


class Row:
    def __init__(self, name, promises):
        self.name, self.promises = name, promises
        self.sweep = "<first>" in name
        pattern = ""
        for part in re.split(r"(<mode>|<directed>|<first>|\$\{[^}]*\})", name):
            if part in PLACEHOLDERS:
                group, words = PLACEHOLDERS[part]
                pattern += f"(?P<{group}>{words})"
            elif part.startswith("${"):
                pattern += r"[^/]+"
            else:
                pattern += re.escape(part)
        self.pattern = re.compile(pattern + "$")

    def match(self, check):
        """The placeholders' words in the check's name, or None when it is not of this row."""
        found = self.pattern.match(check)
        return found.groupdict() if found else None


class Kinds:
    """The rows of the table: which checks back which promise."""

    def __init__(self, text=None):
        self.rows = []
        for line in (table_text() if text is None else text).splitlines():
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = [f.strip() for f in line.split(SEPARATOR)]
            # name | tier | timeout | properties | needs | proves | promises | program | command
            if len(fields) < 9:
                raise ValueError(f"tests/kinds: row {fields[0]} has {len(fields)} of its 9 columns")
            self.rows.append(Row(fields[0], tuple(fields[6].split())))

    def of(self, check):
        """[(row, placeholders)] of the rows the check is of."""
        return [(row, found) for row in self.rows for found in [row.match(check)] if found is not None]

    def backs(self, check):
        """The promises the check backs, in order, each once."""
        out = []
        for row, _ in self.of(check):
            out += [p for p in row.promises if p not in out]
        return out

    def is_sweep(self, check):
        return any(row.sweep for row, _ in self.of(check))

    def mode_of(self, check):
        """The rounding mode the check's name gives it, by a placeholder or
        in so many words (sweep/to_nearest/...), or None."""
        for _, found in self.of(check):
            if found.get("mode"):
                return found["mode"]
        named = [m for m in MODES if m in check.split("/")]
        return named[0] if named else None
