# SPDX-License-Identifier: MIT
"""The promises' rules: each promise of the manual page's PROMISES section, and
the one table of what in a record's entries shows it."""
import os
import re

from .kinds import MODES
from .ranges import WORDS, class_words, intersect, no_class, uncovered


# The promises are the manual page's, in its PROMISES section: each a tag,
# its identifier, and the paragraph below it.  They are read from there and
# nowhere else.
MANUAL = os.path.join("man", "lroundf.3")
ROFF_ESCAPES = {r"\-": "-", r"\(<=": "\u2264", r"\(>=": "\u2265", r"\(en": "\u2013", r"\(em": "\u2014",
                r"\e": "\\", r"\&": "", r"\%": "", r"\ ": " "}


def roff_text(line):
    """A line of the page as the reader sees its words: a font macro's
    arguments (alternating ones joined), the escapes the page uses."""
    if line.startswith("."):
        macro, _, rest = line[1:].partition(" ")
        words = [w for w in re.findall(r'"([^"]*)"|(\S+)', rest)]
        words = [a or b for a, b in words]
        line = ("" if len(macro) == 2 else " ").join(words) if macro in (
            "B", "I", "BR", "RB", "IR", "RI", "BI", "IB") else ""
    for escape, text in ROFF_ESCAPES.items():
        line = line.replace(escape, text)
    return line


def promises_in(page):
    """[(identifier, text)] of the page's PROMISES section, in its order."""
    with open(page, encoding="utf-8") as f:
        lines = f.read().splitlines()
    found, inside, current = [], False, None
    for i, line in enumerate(lines):
        if line.startswith(".SH"):
            inside = line.split(None, 1)[1:] == ["PROMISES"]
            current = None
            continue
        if not inside or line.startswith('.\\"'):
            continue
        if line.startswith((".TP", ".PP", ".LP", ".P ")) or line == ".P":
            current = None
            if line.startswith(".TP") and i + 1 < len(lines) and re.match(r"^\.B R-[A-Z0-9-]+$", lines[i + 1]):
                current = [lines[i + 1][3:], []]
                found.append(current)
            continue
        if current is not None and line != ".B " + current[0]:
            text = roff_text(line)
            if text:
                current[1].append(text)
    return [(ident, re.sub(r"\s+", " ", " ".join(words)).replace(" ,", ",").strip())
            for ident, words in found]


def manual_of(source_dir):
    """The manual page the promises are read from: the checkout's, or the one
    beside this package (python/lroundf in a checkout)."""
    for root in (source_dir, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")):
        if root and os.path.isfile(os.path.join(root, MANUAL)):
            return os.path.normpath(os.path.join(root, MANUAL))
    return None


def check_of(obj, entry):
    """A test's check, its object's prefix taken off: clang:table is table."""
    name = entry["test"]
    return name[len(obj["name"]) + 1:] if obj and name.startswith(obj["name"] + ":") else name


SHIPPED = "lroundf.o"


class Shown:
    """A promise's verdict, from the entries behind it."""

    def __init__(self, verdict, entries, reason=None, found=None):
        self.verdict, self.entries, self.reason, self.found = verdict, entries, reason, found

    def value(self):
        v = {"verdict": self.verdict, "entries": self.entries, "reason": self.reason}
        if self.found is not None:
            v["found"] = self.found
        return v


class Evidence:
    """What a rule reads: the record's objects and their entries, the other
    tests' entries, the target's facts, and the table of which checks back
    which promise (tests/kinds)."""

    def __init__(self, predicate, kinds):
        # The shipped module first, so that a reason names its entries first.
        self.objects = sorted((o for o in predicate.get("objects") or [] if isinstance(o, dict)),
                              key=lambda o: o.get("name") != SHIPPED)
        self.others = [e for e in predicate.get("other_tests") or [] if isinstance(e, dict)]
        self.target = predicate.get("target") or {}
        self.kinds = kinds

    def backing(self, promise, sweeps=False, mode=None):
        """{check: [(object or None, entry)]} of the checks that back the
        promise, the sweeps or the others, of the mode if one is given, in
        the record's order: every object's entries, then the tests of none."""
        found = {}
        pairs = [(o, e) for o in self.objects for e in o.get("entries") or [] if isinstance(e, dict)]
        for o, e in pairs + [(None, e) for e in self.others]:
            check = check_of(o, e)
            if promise in self.kinds.backs(check) and self.kinds.is_sweep(check) == sweeps and (
                    mode is None or self.kinds.mode_of(check) == mode):
                found.setdefault(check, []).append((o, e))
        return found


def not_passed(entry):
    v = entry.get("verdict")
    return {"failed": "failed", None: "gave no verdict", "not run": "did not run",
            "skipped": "was skipped"}.get(v, None if v == "passed" else f"has the verdict {v!r}")


def why_not(entry):
    what = not_passed(entry)
    reason = entry.get("reason")
    return f"{entry['test']} {what}" + (f" ({reason})" if reason and entry.get("verdict") != "not run" else "")


def passed_all(found, check):
    """Every one of the entries passed; one of an object's check is of the
    shipped module."""
    names = [e["test"] for _, e in found]
    if any(o for o, _ in found) and not any(o and o["name"] == SHIPPED for o, _ in found):
        return Shown("not-shown", names, f"no check: the build has no {check} test of the shipped module")
    for _, e in found:
        if not_passed(e):
            return Shown("not-shown", names, why_not(e))
    return Shown("shown", names)


def checks_passed(ev, promise, mode=None):
    """Every check other than a sweep that backs the promise passed, on every
    object that registered it; there is one."""
    backing = ev.backing(promise, mode=mode)
    if not backing:
        return Shown("not-shown", [], f"no check: the build has no test that backs {promise}"
                     + (f" in {mode}" if mode else ""))
    result = Shown("shown", [])
    for check, found in backing.items():
        one = passed_all(found, check)
        if one.verdict != "shown":
            return Shown(one.verdict, result.entries + one.entries, one.reason)
        result.entries += one.entries
    return result


def swept(ev, promise, mode, needed):
    """Whether each object's passed sweeps that back the promise in `mode`
    cover the words of the intervals `needed`: a range over every class
    covers its words, one of the adjusted class alone that class's words in
    it (a range holding none of them is skipped, and covered all the same)."""
    names, adjusted = [], class_words(ev.target, "adjusted") or []
    sweeps = [e for found in ev.backing(promise, sweeps=True, mode=mode).values() for _, e in found]
    for obj in ev.objects:
        spans = []
        entries = [e for e in obj.get("entries") or [] if any(e is s for s in sweeps)]
        for e in entries:
            r = e.get("result") or {}
            if r.get("mode") != mode or not r.get("first") or not r.get("last"):
                continue
            span = [(int(r["first"], 16), int(r["last"], 16))]
            if e.get("verdict") == "passed" and r.get("classes") == "every":
                spans += span
            elif e.get("verdict") == "passed" and r.get("classes") == "adjusted" or (
                    e.get("verdict") == "skipped" and r.get("classes") == "adjusted" and r.get("words") == 0):
                spans += intersect(span, adjusted)
            else:
                continue
            names.append(e["test"])
        left = uncovered(needed, spans)
        if left:
            first, last = left[0]
            # The entries that would have covered it: the sweeps whose
            # registered range meets it, which have no scope when they did not run.
            registered = obj.get("sweeps") if isinstance(obj.get("sweeps"), dict) else {}

            def meets(e):
                sweep = registered.get(e["test"])
                return isinstance(sweep, dict) and sweep.get("mode") == mode and int(
                    sweep["first"], 16) <= last and first <= int(sweep["last"], 16)
            blame = [e for e in entries if not_passed(e) and meets(e)]
            where = f"{obj['name']}: words 0x{first:08x} to 0x{last:08x} of {mode} not covered"
            reason = where + (": " + "; ".join(why_not(e) for e in blame[:3]) if blame else ": no check covers them")
            return Shown("not-shown", names + [e["test"] for e in blame], reason)
    if not names:
        return Shown("not-shown", names, f"no check: no sweep in {mode}")
    return Shown("shown", names)


def class_rule(ident, klass):
    """A class's words: the checks that back it, the table's hand-read cases
    and the model they hold the sweep to, and the round-to-nearest sweep over
    every word of the class, on every object."""
    def rule(ev):
        checks = checks_passed(ev, ident)
        if checks.verdict != "shown":
            return checks
        words = class_words(ev.target, klass)
        if words is None:
            return Shown("not-shown", checks.entries, no_class(klass))
        sweep = swept(ev, ident, "to_nearest", words)
        return Shown(sweep.verdict, checks.entries + sweep.entries, sweep.reason)
    return rule


def every_word(ev):
    """The round-to-nearest ranges that passed cover 0x00000000 to 0xffffffff
    over every class, on every object."""
    return swept(ev, "R-EVERY-WORD", "to_nearest", [(0, WORDS - 1)])


def modes(ev):
    """In each mode, its checks (modes/MODE) and its sweep over the adjusted
    class, the one the mode can reach, on every object; a mode whose every
    entry says, in its result line's field of its own, that the check does
    not apply (the arithmetic does not take the mode), does not apply."""
    names, skipped = [], []
    adjusted = class_words(ev.target, "adjusted")
    if adjusted is None:
        return Shown("not-shown", names, no_class("adjusted"))
    for mode in MODES:
        of_mode = [e for sweeps in (False, True) for found in ev.backing("R-MODES", sweeps, mode).values()
                   for _, e in found]
        if of_mode and all(does_not_apply(e) for e in of_mode):
            skipped.append(of_mode[0])
            names += [e["test"] for e in of_mode]
            continue
        table = checks_passed(ev, "R-MODES", mode)
        if table.verdict != "shown":
            return Shown(table.verdict, names + table.entries, table.reason)
        sweep = swept(ev, "R-MODES", mode, adjusted)
        names += table.entries + sweep.entries
        if sweep.verdict != "shown":
            return Shown(sweep.verdict, names, sweep.reason)
    if len(skipped) == len(MODES) - 1 and skipped[0].get("result", {}).get("mode") != "to_nearest":
        e = skipped[0]
        return Shown("not-applicable", names, f"{e['test']}: {e.get('reason')}", {"check": e["test"]})
    return Shown("shown", names)


def does_not_apply(entry):
    """The entry was skipped because its check does not apply here, as its
    result line says in a field of its own; no reason text or count says so."""
    return entry.get("verdict") == "skipped" and (entry.get("result") or {}).get("applies") is False


def status(ev):
    """The checks of the status on every object (nothing but inexact, on
    the adjusted class alone, flags before a call kept), or, where every one
    says it does not apply, the arithmetic records no flags."""
    found = [e for found in ev.backing("R-STATUS").values() for _, e in found]
    if found and all(does_not_apply(e) for e in found):
        e = found[0]
        return Shown("not-applicable", [x["test"] for x in found], f"{e['test']}: {e.get('reason')}",
                     {"check": e["test"]})
    return checks_passed(ev, "R-STATUS")


def hook_first(ev):
    """The call sequence on every object: the hook first on each class's
    ends, both signs, its argument unchanged; a build without profiling
    declares it calls no hook."""
    if not ev.target.get("profile"):
        return Shown("not-applicable", [], "the build is not profiled: the module calls no hook",
                     {"declared": "lroundf.target.json: profile is false"})
    return checks_passed(ev, "R-HOOK-FIRST")


def runtime(ev):
    """The call sequence on every object, and the recorder's own check that
    it sees the runtime; a target whose arithmetic is in hardware declares no
    runtime calls."""
    if not ev.target.get("runtime_calls"):
        return Shown("not-applicable", [], "the target's arithmetic is in hardware: the module calls no runtime "
                     "routine (object_symbols holds it to that)",
                     {"declared": "lroundf.target.json: runtime_calls is empty"})
    return checks_passed(ev, "R-RUNTIME")


def preemptible(ev):
    """The preempt check on every object, its interrupted offsets covering
    every instruction of the object's lroundf, as the record lists them, but
    those it set aside (padding, data, what no call of the table runs)."""
    checks = checks_passed(ev, "R-PREEMPTIBLE")
    if checks.verdict != "shown":
        return checks
    for found in ev.backing("R-PREEMPTIBLE").values():
        for obj, e in found:
            if obj is None or not obj.get("instructions"):
                return Shown("not-shown", checks.entries, f"{e['test']}: the record lists no instruction of its object")
            r = e.get("result") or {}
            left = set(obj["instructions"]) - set(r.get("interrupted") or []) - set(r.get("set_aside") or [])
            if left:
                what = ", ".join(f"+0x{o:x}" for o in sorted(left)[:5])
                return Shown("not-shown", checks.entries, f"{e['test']}: never interrupted at {what}")
    return checks


def checks_rule(ident):
    """The checks that back the promise, on every object that has them, the
    shipped one among them: for the object's symbols and storage
    (object_symbols, object_state), the header, the module built again."""
    return lambda ev: checks_passed(ev, ident)


# The one table of how each promise of the manual page is shown; which
# checks back it is the table of tests' (tests/kinds).
RULES = {
    "R-SMALL": class_rule("R-SMALL", "small"),
    "R-ADJUSTED": class_rule("R-ADJUSTED", "adjusted"),
    "R-INTEGRAL": class_rule("R-INTEGRAL", "integral"),
    "R-SATURATED": class_rule("R-SATURATED", "saturated"),
    "R-EVERY-WORD": every_word,
    "R-MODES": modes,
    "R-STATUS": status,
    "R-ERRNO": checks_rule("R-ERRNO"),
    "R-STATELESS": checks_rule("R-STATELESS"),
    "R-PREEMPTIBLE": preemptible,
    "R-HOOK-FIRST": hook_first,
    "R-RUNTIME": runtime,
    "R-SYMBOLS": checks_rule("R-SYMBOLS"),
    "R-HEADER": checks_rule("R-HEADER"),
    "R-REPRODUCIBLE": checks_rule("R-REPRODUCIBLE"),
}


def backs_of(predicate, kinds):
    """{check: [promise]} of every check of the record, by the table."""
    out = {}
    for o in predicate.get("objects") or []:
        for e in o.get("entries") or [] if isinstance(o, dict) else []:
            if isinstance(e, dict):
                out[check_of(o, e)] = kinds.backs(check_of(o, e))
    for e in predicate.get("other_tests") or []:
        if isinstance(e, dict):
            out[e["test"]] = kinds.backs(e["test"])
    return out


def verdicts_of(predicate, promises, kinds):
    """Each promise with its verdict, worked out from the predicate's entries."""
    ev = Evidence(predicate, kinds)
    out = []
    for ident, text in promises:
        rule = RULES.get(ident)
        shown = rule(ev) if rule else Shown("not-shown", [], "no check: scripts/verify has no rule for it")
        out.append({"id": ident, "text": text, **shown.value()})
    return out


def promise_line(p):
    why = f" ({p['reason']})" if p.get("reason") else ""
    return f"{p['id']}: {p['verdict']}{why}"
