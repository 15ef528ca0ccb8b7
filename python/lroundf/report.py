# SPDX-License-Identifier: MIT
"""The record for people: its summary (lroundf.proof.txt) and its report,
one page of HTML (lroundf.proof.html)."""
import os
import re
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


STYLE = """body{font:14px/1.35 "DejaVu Sans",sans-serif;margin:1em 1.5em;color:#222;max-width:1240px}
h1{font-size:1.3em;margin:.2em 0 .4em}h2{font-size:1.15em;margin:1.6em 0 .4em}h3{font-size:1em;margin:1em 0 .3em}
p{margin:.3em 0}table{border-collapse:collapse;margin:.3em 0;max-width:100%}
th{white-space:nowrap}td,th{border:1px solid #ccc;padding:1px 6px;vertical-align:top;text-align:left;overflow-wrap:anywhere}
code,.mono{font-family:"DejaVu Sans Mono",monospace;font-size:.92em}
.shown,.passed{background:#dfd}.not-shown,.failed{background:#fdd}.not-run{background:#ffd}
.not-applicable,.skipped{background:#eee}.never{background:#fdd}.pad{color:#888}
.verdict{font-weight:bold}.id,.insn span{white-space:nowrap}.run-failed{background:#fdd;padding:.3em .5em;font-weight:bold}
.side{display:flex;flex-wrap:wrap;gap:1.5em;align-items:flex-start}.side>div{flex:1 1 0;min-width:min-content}
.side>.sheet{font-size:.85em}.sheet h3{font-size:1.15em}"""


def esc(value):
    return html_escape("" if value is None else str(value))


def coverage_of(build, obj):
    """The object's coverage file (proof/coverage/KEY.json), when there is
    one of these bytes; else None and why."""
    path = os.path.join(build, "proof", "coverage", obj["name"] + ".json")
    if not os.path.isfile(path):
        return None, f"no coverage file {os.path.relpath(path, build)}"
    try:
        coverage = read_json(path)
    except ValueError as why:
        return None, f"{os.path.relpath(path, build)} is not JSON: {why}"
    if not isinstance(coverage, dict) or coverage.get("format") != 2:
        return None, f"{os.path.relpath(path, build)} is of no format this program reads"
    if coverage.get("sha256") != obj.get("sha256"):
        return None, f"{os.path.relpath(path, build)} is of other bytes, SHA-256 {coverage.get('sha256')}"
    return coverage, None


def on_disk(path, facts, build):
    """Where a file the record names in one of its trees is on this machine."""
    for tree, directory in ((facts.get("build_tree"), build), (facts.get("source_tree"), facts.get("source_dir"))):
        if path and tree and directory and path.startswith(tree + "/"):
            return os.path.join(directory, path[len(tree) + 1:])
    return path


def entries_by_name(predicate):
    """{test: [entry]} of every object's entries and the other tests'."""
    found = {}
    for o in predicate.get("objects") or []:
        for x in o.get("entries") or []:
            found.setdefault(x.get("test"), []).append(x)
    for x in predicate.get("other_tests") or []:
        found.setdefault(x.get("test"), []).append(x)
    return found


def verdict_of(promise, entries):
    """How a promise's verdict reads, and its class: shown, not applicable, not
    shown because an entry behind it failed (named), because its tests did not
    run, or for the reason the rule gives."""
    v = promise.get("verdict")
    if v == "shown":
        return "shown", "shown"
    if v == "not-applicable":
        return "not applicable" + (f": {promise['reason']}" if promise.get("reason") else ""), "not-applicable"
    behind = [x for name in promise.get("entries") or [] for x in entries.get(name, [])]
    failed = sorted({x["test"] for x in behind if x.get("verdict") in ("failed", None)})
    if failed:
        return "failed: " + ", ".join(failed[:3]) + (f" and {len(failed) - 3} more" if len(failed) > 3 else ""), \
            "not-shown"
    idle = [x["test"] for x in behind if x.get("verdict") in ("not run", "skipped")]
    if idle:
        kinds = dict.fromkeys(re.sub(r"^[^:/]*:|/0x[0-9a-f]+$", "", name) for name in idle)
        return "not run: " + ", ".join(kinds), "not-run"
    return f"not shown: {promise.get('reason') or 'no reason given'}", "not-shown"


def headline(predicate, promises, failed):
    shown = sum(1 for x in promises if x.get("verdict") == "shown")
    applicable = sum(1 for x in promises if x.get("verdict") != "not-applicable")
    if failed:
        return "the run failed"
    if shown == applicable:
        return f"every promise shown ({shown}" + (f", {len(promises) - applicable} not applicable)"
                                                  if applicable < len(promises) else ")")
    return f"{shown} of {applicable} promises shown" + ("" if predicate["whole"] else ", a partial run")


def report(statement, facts, build):
    """The run's report, one page of HTML with no script and nothing from
    outside it: what the record holds, for people, its verdicts first."""
    e = esc
    p = statement["predicate"]
    t = p["target"]
    promises = p.get("promises") or []
    entries = entries_by_name(p)
    failed = failures_of(p)
    source = p.get("source") or {}
    out = ["<!DOCTYPE html>", '<html lang="en"><head><meta charset="utf-8">',
           f"<title>lroundf proof record, {e(t.get('triple'))}</title><style>{STYLE}</style></head><body>",
           f"<h1>lroundf proof record: {e(headline(p, promises, failed))}</h1>"]
    if failed:
        out.append('<p class="run-failed" data-failed>Failed: ' + e("; ".join(failed))
                   + ". Verify refuses this record.</p>")
    out.append(f"<p>Run <code>{e(p.get('run'))}</code> of commit <code>{e((source.get('commit') or '')[:12])}</code>"
               + (" (dirty)" if source.get("dirty") else "") + f", {e(t.get('triple'))}"
               + (f" {e(t.get('core'))}" if t.get("core") else "")
               + (f", {e(t.get('float_abi'))} float" if t.get("float_abi") else "") + f", {e(where_of(t))}; "
               + ("every registered test ran." if p["whole"] else
                  "a partial run: the record claims nothing of the tests that did not run.") + "</p>")
    out.append("<table><tr><th>object</th><th>SHA-256</th><th>compiler</th></tr>" + "".join(
        f'<tr><td class="mono"><a href="#{e(o["name"])}">{e(o["name"])}</a></td><td class="mono">{e(o.get("sha256"))}'
        f'</td><td>{e(o.get("compiler_version") or o.get("compiler"))}</td></tr>' for o in p["objects"]) + "</table>")
    out.append("<table><tr><th>promise</th><th>verdict, over every object</th></tr>")
    for x in promises:
        said, klass = verdict_of(x, entries)
        out.append(f'<tr data-promise="{e(x["id"])}"><td class="mono id">{e(x["id"])}</td>'
                   f'<td class="verdict {klass}" data-verdict="{e(x["verdict"])}">{e(said)}</td></tr>')
    out.append("</table>")
    if not promises:
        out.append("<p>No promises: no manual page was found, or its PROMISES section holds none.</p>")

    out.append("<h2>Promises</h2>")
    src = p.get("promises_source") or {}
    out.append(f"<p>From <code>{e(src.get('file'))}</code>, SHA-256 <code>{e(src.get('sha256'))}</code>.</p>")
    out.append("<table><tr><th>promise</th><th>what it says</th><th>why</th><th>entries</th></tr>")
    for x in promises:
        found = x.get("found") or {}
        why = x.get("reason") or ""
        if found:
            why += " (" + "; ".join(f"{'found by the check' if k == 'check' else 'declared by'} {v}"
                                    for k, v in found.items()) + ")"
        out.append(f'<tr data-promise-text="{e(x["id"])}"><td class="mono id">{e(x["id"])}</td><td>{e(x["text"])}</td>'
                   f"<td>{e(why)}</td><td class=\"mono\">{e(', '.join(grouped(x.get('entries') or [])))}</td></tr>")
    out.append("</table>")

    out.append("<h2>The run</h2><table>" + "".join(f"<tr><th>{e(k)}</th><td>{e(v)}</td></tr>" for k, v in (
        ("written", p.get("written")),
        ("commit", f"{source.get('commit')}" + (" (dirty)" if source.get("dirty") else "")),
        ("emulated CPU", f"{t.get('emulator_cpu')} ({t.get('emulator_cpu_from')})" if t.get("emulator_cpu") else None),
        ("runtime calls", " ".join(t.get("runtime_calls") or []) or "none"),
        ("profiled", "yes" if t.get("profile") else "no"),
        *((k, v[len(k):].strip() if isinstance(v, str) and v.startswith(k + " ") else v)
          for k, v in (p.get("tools") or {}).items())) if v) + "</table>")
    out.append(checks_table("Tests of no object", p.get("other_tests") or [], None))

    tool = (facts.get("tools") or {}).get("objdump")
    sheet = datasheet(facts, p)
    for obj in p["objects"]:
        key = obj["name"]
        out.append(f'<h2 id="{e(key)}">{e(key)}</h2><table>')
        runtime = {(r.get("how"), r.get("file"), r.get("sha256")) for r in obj.get("runtime") or []}
        for k, v in (("file", obj.get("file")), ("SHA-256", obj.get("sha256")),
                     ("compiler", obj.get("compiler_version") or obj.get("compiler")),
                     ("flags", " ".join(obj.get("flags") or [])),
                     ("runtime", "; ".join(f"{h} from {f}, SHA-256 {d}" for h, f, d in sorted(
                         runtime, key=str)) or "none")):
            out.append(f'<tr><th>{e(k)}</th><td class="mono">{e(v)}</td></tr>')
        out.append("</table>")
        listed = obj.get("entries") or []
        sweeps = obj.get("sweeps") or {}
        out.append(sweeps_table(listed, sweeps))
        out.append(checks_table("Checks", [x for x in listed if x.get("test") not in sweeps], key))
        out += annotated(build, obj, on_disk(obj.get("file"), facts, build), tool, sheet if key == SHIPPED else [])
    out.append("<p>What the record proves, and what it does not: docs/testing.md. A claim holds for the object "
               "with its SHA-256 alone.</p></body></html>")
    return "\n".join(out) + "\n"


def grouped(names):
    """Test names, an object's sweeps of a mode as one: clang:sweep/to_nearest (16 ranges)."""
    ranges = {}
    for name in names:
        ranges.setdefault(re.sub(r"^(.*sweep/[^/]+)/0x[0-9a-f]+$", r"\1 (ranges)", name), []).append(name)
    return [k.replace("(ranges)", f"({len(v)} ranges)") if k.endswith("(ranges)") else k for k, v in ranges.items()]


def scope_of(result):
    """An entry's scope in a few words: its mode, its words, its classes."""
    r = result or {}
    words = r.get("words")
    parts = [r.get("mode"),
             f"{r['first']} to {r['last']}" if r.get("first") is not None and r.get("last") is not None else None,
             f"classes {r['classes']}" if r.get("classes") else None,
             f"{words} words" if words else None]
    return ", ".join(str(x) for x in parts if x)


def checks_table(title, listed, key):
    e = esc
    rows = []
    for x in listed:
        verdict = x.get("verdict") or "no verdict"
        rows.append(f'<tr data-entry="{e(x.get("test"))}"><td class="mono">{e(x.get("test"))}</td>'
                    f'<td class="{e(verdict.replace(" ", "-"))}">{e(verdict)}</td>'
                    f"<td>{e(scope_of(x.get('result')))}</td><td>{e(x.get('reason') or '')}</td></tr>")
    if not rows:
        return ""
    return (f"<h3>{e(title)}</h3><table><tr><th>test</th><th>verdict</th><th>scope</th><th>reason</th></tr>"
            + "".join(rows) + "</table>")


def spans(ranges):
    """Adjacent word ranges [(first, last)] joined, as text."""
    joined = []
    for first, last in sorted(ranges):
        if joined and joined[-1][1] + 1 == first:
            joined[-1][1] = last
        else:
            joined.append([first, last])
    return ", ".join(f"{a:#010x} to {b:#010x}" for a, b in joined)


def sweeps_table(listed, sweeps):
    """The object's sweeps, a row a mode: the word ranges that passed, failed or did not run."""
    e = esc
    by_mode = {}
    for x in listed:
        s = sweeps.get(x.get("test"))
        if not s:
            continue
        verdict = x.get("verdict") or "no verdict"
        column = "passed" if verdict == "passed" else "not run" if verdict in ("not run", "skipped") else "failed"
        by_mode.setdefault(s["mode"], {}).setdefault(column, []).append((int(s["first"], 16), int(s["last"], 16)))
    if not by_mode:
        return ""
    out = ["<h3>Sweeps</h3><table><tr><th>mode</th><th>passed</th><th>failed</th><th>not run</th></tr>"]
    for mode, columns in by_mode.items():
        out.append(f'<tr data-sweeps="{e(mode)}"><td class="mono">{e(mode)}</td>' + "".join(
            f'<td class="{klass if columns.get(c) else ""} mono">{e(spans(columns.get(c, [])))}</td>'
            for c, klass in (("passed", "passed"), ("failed", "failed"), ("not run", "not-run"))) + "</tr>")
    return "".join(out) + "</table>"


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
        return [f"<p>docs/performance.md could not be read: {e(why)}</p>"]
    counted = [x for o in predicate["objects"] for x in o.get("entries") or []
               if o["name"] == SHIPPED and x.get("test") == "count_within_budgets"]
    said = (counted[0].get("verdict") or "gave no verdict") if counted else "is no test of this build"
    out = [f"<h3>Datasheet</h3><p>What <code>docs/performance.md</code> states of {e(' '.join(map(str, key)))}; "
           f"<code>count_within_budgets</code>, which holds it to the count, {e(said)}.</p>"]
    if not blocks:
        return out + ["<p>It marks no table for this target.</p>"]
    for block in blocks:
        for table in block.tables:
            out.append("<table><tr>" + "".join(f"<th>{e(c)}</th>" for c in table.header) + "</tr>"
                       + "".join("<tr>" + "".join(f"<td>{e(c)}</td>" for c in row) + "</tr>"
                                 for _, row in table.rows) + "</table>")
    return out


def by_direction(values):
    """A figure by direction, as text: "taken 10, not taken 50"; `run` alone as the figure."""
    if not isinstance(values, dict):
        return ""
    return ", ".join(f"{text}" if k == "run" else f"{k.replace('_', ' ')} {text}" for k, text in values.items())


def cycles_text(cycles):
    if not isinstance(cycles, dict):
        return ""
    return by_direction({k: f"{min(v)}" if min(v) == max(v) else f"{min(v)}-{max(v)}"
                         for k, v in cycles.items() if v})


def annotated(build, obj, path, objdump, sheet):
    """The routine's instructions as the target's objdump prints them, each
    with what the coverage file says of it where there is one, and beside
    them the datasheet's figures."""
    e = esc
    rows, why = listing.disassembly(objdump, path)
    out = ["<h3>Disassembly of lroundf</h3>"]
    if rows is None:
        return out + [f"<p>No disassembly: {e(why)}.</p>"] + sheet
    coverage, missing = coverage_of(build, obj)
    by_offset = {}
    classes = []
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
        head += "".join(f"<th>{e(k)}</th>" for k in classes) + "<th>directions</th><th>cycles</th>"
    table = ["<table>" + head + "</tr>"]
    for offset, text in rows:
        # The comment may go below what it comments on, so that the figures fit beside.
        shown = " ".join(f"<span>{e(part)}</span>" for part in listing.commented(text))
        cells = f'<td class="mono">{offset:x}</td><td class="insn mono">{shown}</td>'
        i = by_offset.get(offset) if coverage else None
        klass = ""
        if coverage and i is None:
            cells += f'<td colspan="{len(classes) + 2}">not in the coverage file</td>'
        elif coverage:
            executed = i.get("executed") or {}
            ran = sum(v for v in executed.values() if isinstance(v, int))
            cells += "".join(f"<td>{e(executed.get(k, 0))}</td>" for k in classes)
            where = by_direction(i.get("directions"))
            if i.get("excused"):
                where += f" (excused: {i['excused']})"
            cells += f"<td>{e(where)}</td><td>{e(cycles_text(i.get('cycles')))}</td>"
            # The coverage reads objdump's text less its comment: so is this compared.
            if i.get("text") is not None and listing.plain(str(i["text"])) != listing.plain(text):
                cells = cells.replace(f"{shown}</td>", f"{shown}<br>the coverage has {e(i['text'])}</td>", 1)
            klass = "pad" if i.get("padding") else ("never" if ran == 0 else "")
        table.append(f'<tr class="{klass}" data-object="{e(obj["name"])}" data-offset="{offset}">{cells}</tr>')
    table.append("</table>")
    if not sheet:
        return out + table
    return out + ['<div class="side"><div>'] + table + ['</div><div class="sheet">'] + sheet + ["</div></div>"]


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
