# SPDX-License-Identifier: MIT
"""The record for people: its summary (lroundf.proof.txt) and its report,
one page of HTML (lroundf.proof.html)."""
import os
from html import escape as html_escape

from . import datasheet as marks
from . import listing
from .claims import Refused, claims_of, failures_of
from .files import read_json
from .rules import SHIPPED, promise_line


def where_of(target):
    """Where the tests ran: natively, or under the emulator, on its board."""
    if not target.get("emulator_version"):
        return "natively"
    return (f"under {target['emulator_version']}" + (f", board {target['board']}" if target.get("board") else "")
            + (f", CPU {target['emulator_cpu']}" if target.get("emulator_cpu") else "")
            + (" (declared)" if target.get("emulator_cpu_from") == "declared" else ""))


STYLE = """body{font:14px/1.4 sans-serif;margin:2em;color:#222}
h1{font-size:1.4em}h2{font-size:1.2em;margin-top:2em}h3{font-size:1.05em}
table{border-collapse:collapse;margin:.5em 0}td,th{border:1px solid #ccc;padding:2px 6px;vertical-align:top;text-align:left}
code,.insn,.mono{font-family:monospace;white-space:pre}
.shown,.passed{background:#dfd}.not-shown,.failed,.none{background:#fdd}.not-applicable,.skipped{background:#eee}
.not-run{background:#ffd}.never{background:#fdd}.partial{color:#a00;font-weight:bold}.pad{color:#888}"""


def esc(value):
    return html_escape("" if value is None else str(value))


def coverage_of(build, obj):
    """The object's coverage file (proof/coverage/KEY.json), when there is
    one of these bytes; else None and why."""
    path = os.path.join(build, "proof", "coverage", obj["name"] + ".json")
    if not os.path.isfile(path):
        return None, f"no coverage file {path}"
    try:
        coverage = read_json(path)
    except ValueError as why:
        return None, f"{path} is not JSON: {why}"
    if not isinstance(coverage, dict) or coverage.get("format") != 1:
        return None, f"{path} is of no format this program reads"
    if coverage.get("sha256") != obj.get("sha256"):
        return None, f"{path} is of other bytes, SHA-256 {coverage.get('sha256')}"
    return coverage, None


def report(statement, facts, build):
    """The run's report, one page of HTML with no script and nothing from
    outside it: what the record holds, for people."""
    e = esc
    p = statement["predicate"]
    t = p["target"]
    out = ["<!DOCTYPE html>", '<html lang="en"><head><meta charset="utf-8">',
           f"<title>lroundf proof record, {e(t.get('triple'))}</title><style>{STYLE}</style></head><body>",
           f"<h1>lroundf proof record, {e(t.get('triple'))}, {e(where_of(t))}</h1>"]
    failed = failures_of(p)
    if failed:
        out.append('<p class="partial">The run failed, and verify refuses its record: '
                   + e("; ".join(failed)) + ".</p>")
    if not p["whole"]:
        out.append('<p class="partial">A partial run: some registered tests did not run, and the record claims '
                   "nothing of them (lroundf.proof.partial.json).</p>")
    source = p.get("source") or {}
    out.append("<table>" + "".join(f"<tr><th>{e(k)}</th><td class=\"mono\">{e(v)}</td></tr>" for k, v in (
        ("run", p.get("run")), ("written", p.get("written")),
        ("commit", f"{source.get('commit')}" + (" (dirty)" if source.get("dirty") else "")),
        ("triple", t.get("triple")), ("core", t.get("core")), ("float ABI", t.get("float_abi")),
        ("board", t.get("board")), ("emulator", t.get("emulator_version") or "none: natively"),
        ("emulated CPU", f"{t.get('emulator_cpu')} ({t.get('emulator_cpu_from')})" if t.get("emulator_cpu") else "none"),
        ("runtime calls", " ".join(t.get("runtime_calls") or []) or "none"),
        ("profiled", "yes" if t.get("profile") else "no"),
        ("tools", "; ".join(f"{k} {v}" for k, v in (p.get("tools") or {}).items())))) + "</table>")

    out.append("<h2>Promises</h2>")
    src = p.get("promises_source") or {}
    out.append(f"<p>From <code>{e(src.get('file'))}</code>, SHA-256 <code>{e(src.get('sha256'))}</code>; "
               "each verdict is over every object of the record.</p>")
    out.append("<table><tr><th>promise</th><th>verdict</th><th>what it says</th><th>why</th><th>entries</th></tr>")
    for x in p.get("promises") or []:
        found = x.get("found") or {}
        why = x.get("reason") or ""
        if found:
            why += " (" + "; ".join(f"{'found by the check' if k == 'check' else 'declared by'} {v}"
                                    for k, v in found.items()) + ")"
        out.append(f'<tr data-promise="{e(x["id"])}"><td class="mono">{e(x["id"])}</td>'
                   f'<td class="{e(x["verdict"])}">{e(x["verdict"])}</td><td>{e(x["text"])}</td>'
                   f"<td>{e(why)}</td><td class=\"mono\">{e(' '.join(x.get('entries') or []))}</td></tr>")
    out.append("</table>")

    out += datasheet(facts, p)
    tool = (facts.get("tools") or {}).get("objdump")
    not_run = []
    for obj in p["objects"]:
        key = obj["name"]
        out.append(f'<h2 id="{e(key)}">{e(key)}</h2><table>')
        runtime = {(r.get("how"), r.get("file"), r.get("sha256")) for r in obj.get("runtime") or []}
        for k, v in (("file", obj.get("file")), ("SHA-256", obj.get("sha256")),
                     ("compiler", obj.get("compiler_version") or obj.get("compiler")),
                     ("flags", " ".join(obj.get("flags") or [])),
                     ("runtime", "; ".join(f"{h} from {f}, SHA-256 {d}" for h, f, d in sorted(
                         runtime, key=str)) or "none")):
            out.append(f"<tr><th>{e(k)}</th><td class=\"mono\">{e(v)}</td></tr>")
        out.append("</table><h3>Entries</h3>")
        out.append("<table><tr><th>test</th><th>verdict</th><th>mode</th><th>first</th><th>last</th>"
                   "<th>classes</th><th>words</th><th>reason</th></tr>")
        for x in obj.get("entries") or []:
            r = x.get("result") or {}
            verdict = x.get("verdict") or "no verdict"
            if verdict in ("not run", "no verdict"):
                not_run.append((key, x))
            out.append(f'<tr data-entry="{e(x.get("test"))}"><td class="mono">{e(x.get("test"))}</td>'
                       f'<td class="{e(verdict.replace(" ", "-"))}">{e(verdict)}</td>'
                       + "".join(f"<td class=\"mono\">{e('' if r.get(k) is None else r.get(k))}</td>"
                                 for k in ("mode", "first", "last", "classes", "words"))
                       + f"<td>{e(x.get('reason') or '')}</td></tr>")
        out.append("</table>")
        out += annotated(build, obj, tool)
    out.append("<h2>Other tests</h2><table><tr><th>test</th><th>verdict</th><th>reason</th></tr>")
    for x in p.get("other_tests") or []:
        verdict = x.get("verdict") or "no verdict"
        if verdict in ("not run", "no verdict"):
            not_run.append((None, x))
        out.append(f'<tr data-entry="{e(x.get("test"))}"><td class="mono">{e(x.get("test"))}</td>'
                   f'<td class="{e(verdict.replace(" ", "-"))}">{e(verdict)}</td><td>{e(x.get("reason") or "")}</td></tr>')
    out.append("</table><h2>What did not run</h2>")
    if not_run:
        out.append("<ul>" + "".join(f"<li><code>{e(x.get('test'))}</code>{' of ' + e(k) if k else ''}: "
                                    f"{e(x.get('verdict') or 'no verdict')}</li>" for k, x in not_run) + "</ul>")
    else:
        out.append("<p>Every registered test ran.</p>")
    out.append("<p>What the record proves, and what it does not: docs/testing.md. A claim holds for the object "
               "with its SHA-256 alone.</p></body></html>")
    return "\n".join(out) + "\n"


def datasheet(facts, predicate):
    """The figures docs/performance.md states of a profiled build's target
    (lroundf.datasheet reads its marks), which count_within_budgets holds to
    the count it measures."""
    e = esc
    source = facts.get("source_dir") or ""
    document = os.path.join(source, "docs", "performance.md")
    if not facts.get("profile") or not os.path.isfile(document):
        return []
    key = (facts.get("compiler"), facts.get("core"), facts.get("float_abi"))
    try:
        blocks = [b for b in marks.blocks_of(document) if key in b.targets and b.tables]
    except (OSError, ValueError, KeyError) as why:
        return [f"<h2>Datasheet</h2><p>{e(document)} could not be read: {e(why)}</p>"]
    counted = [x for o in predicate["objects"] for x in o.get("entries") or []
               if o["name"] == SHIPPED and x.get("test") == "count_within_budgets"]
    said = (counted[0].get("verdict") or "gave no verdict") if counted else "is no test of this build"
    out = [f"<h2>Datasheet</h2><p>The figures <code>{e(document)}</code> states of {e(' '.join(map(str, key)))}; "
           f"<code>count_within_budgets</code>, which holds them to the count it measures, {e(said)}.</p>"]
    if not blocks:
        return out + ["<p>It marks no table for this target.</p>"]
    for block in blocks:
        for table in block.tables:
            out.append("<table><tr>" + "".join(f"<th>{e(c)}</th>" for c in table.header) + "</tr>"
                       + "".join("<tr>" + "".join(f"<td>{e(c)}</td>" for c in row) + "</tr>"
                                 for _, row in table.rows) + "</table>")
    return out


def annotated(build, obj, objdump):
    """The routine's instructions as the target's objdump prints them, each
    with what the coverage file says of it where there is one."""
    e = esc
    rows, why = listing.disassembly(objdump, obj.get("file"))
    out = ["<h3>Disassembly of lroundf</h3>"]
    if rows is None:
        return out + [f"<p>No disassembly: {e(why)}.</p>"]
    coverage, missing = coverage_of(build, obj)
    by_offset = {}
    if coverage:
        for i in coverage.get("instructions") or []:
            if isinstance(i, dict) and isinstance(i.get("offset"), int):
                by_offset[i["offset"]] = i
        calls = coverage.get("calls") or {}
        classes = list(calls)
        figures = coverage.get("figures") or {}
        out.append("<p>Coverage: " + e(", ".join(f"{calls.get(k, 0)} {k}" for k in classes)) + " calls of the table; "
                   + e(", ".join(f"{k} {v}" for k, v in figures.items())) + ".</p>")
        unmet = coverage.get("unmet") or []
        if unmet:
            out.append("<p>Unmet: " + e("; ".join(str(u) for u in unmet)) + "</p>")
    else:
        out.append(f"<p>No counts: {e(missing)}.</p>")
    head = "<tr><th>offset</th><th>instruction</th>"
    if coverage:
        head += "".join(f"<th>{e(k)}</th>" for k in classes) + "<th>directions</th><th>cycles a run</th>"
    out.append("<table>" + head + "</tr>")
    for offset, text in rows:
        cells = f'<td class="mono">{offset:x}</td><td class="insn">{e(text)}</td>'
        if coverage:
            i = by_offset.get(offset)
            if i is None:
                cells += f'<td colspan="{len(classes) + 2}">not in the coverage file</td>'
            else:
                executed = i.get("executed") or {}
                ran = sum(v for v in executed.values() if isinstance(v, int))
                cells += "".join(f"<td>{e(executed.get(k, 0))}</td>" for k in classes)
                d = i.get("directions")
                where = "" if d is None else ", ".join(f"{k} {v}" for k, v in d.items())
                if i.get("excused"):
                    where += f" (excused: {i['excused']})"
                if i.get("kind"):
                    where = f"{i['kind']}: {where}"
                # The file's cycles are of every run; a reader compares one run's.
                cycles = i.get("cycles")
                priced = "" if not isinstance(cycles, int) else f"{cycles / ran:.3g}" if ran else "0"
                cells += f"<td>{e(where)}</td><td>{e(priced)}</td>"
                if i.get("text") is not None and " ".join(str(i["text"]).split()) != " ".join(text.split()):
                    cells += f"<td>coverage has {e(i['text'])}</td>"
                klass = "pad" if i.get("padding") else ("never" if ran == 0 else "")
                out.append(f'<tr class="{klass}" data-object="{e(obj["name"])}" data-offset="{offset}">{cells}</tr>')
                continue
        out.append(f'<tr data-object="{e(obj["name"])}" data-offset="{offset}">{cells}</tr>')
    return out + ["</table>"]


def summary(statement):
    p = statement["predicate"]
    t = p["target"]
    lines = [f"lroundf proof record, run {p['run']}, {t['triple']}, {where_of(t)}"
             + ("" if p["whole"] else " (a partial run)")]
    failed = failures_of(p)
    if failed:
        lines.append("the run failed: " + "; ".join(failed))
    for obj in p["objects"]:
        lines.append(f"{obj['name']} {obj['file']}\n  SHA-256 {obj['sha256']}\n  {obj['compiler_version']}")
        try:
            counts, other_bytes, sweeps = claims_of(obj)
        except Refused as why:
            lines.append(f"  {why}")
            continue
        lines.append("  tests: " + ", ".join(f"{len(v)} {k}" for k, v in counts.items()))
        for mode, (words, claim) in sweeps.items():
            lines.append(f"  sweep, {mode}: {words} words, {claim}")
    promises = p.get("promises")
    if promises:
        lines.append("promises (man/lroundf.3), for every object above:")
        lines += ["  " + promise_line(x) for x in promises]
    else:
        lines.append("no promises: no manual page was found, or its PROMISES section holds none")
    return "\n".join(lines) + "\nA claim holds for the object with that SHA-256 alone (scripts/verify).\n"
