#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The report this run wrote beside its record, read as a browser's parser
reads it: it names the module's SHA-256, holds every promise of the record
with its verdict, and every instruction of lroundf as the target's objdump
prints it for the module, in order.

    report_test.py --record <lroundf.proof.json> --module <lroundf.o> --objdump <the target's objdump>

reads the record of the later run, whole or partial, and the report beside it
(lroundf.proof[.partial].html).
"""
import argparse
import html.parser
import json
import os
import sys

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "python"))
from lroundf import listing, result  # noqa: E402
from later_run import record_and_report  # noqa: E402

ap = argparse.ArgumentParser()
for option in ("record", "module", "objdump"):
    ap.add_argument(f"--{option}", required=True)
args = ap.parse_args()


def collapsed(text):
    return " ".join(text.split())


class Page(html.parser.HTMLParser):
    """The page's text, the promises' rows and the module's instructions."""

    def __init__(self, key):
        super().__init__(convert_charrefs=True)
        self.key = key
        self.text = []
        self.promises = {}  # id: the first screen's row, its cells as (attributes, text)
        self.texts = {}  # id: the promise's text, from the table of what each says
        self.instructions = []
        self.row = None  # (what, the row's cells)
        self.cell = None
        self.forbidden = []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "script" or tag == "link" or any(k in ("src", "href") for k in a) and tag != "a":
            self.forbidden.append(tag)
        if tag == "tr":
            if "data-promise" in a:
                self.row = (("promise", a["data-promise"]), [])
            elif "data-promise-text" in a:
                self.row = (("text", a["data-promise-text"]), [])
            elif a.get("data-object") == self.key:
                self.row = (("instruction", None), [])
            else:
                self.row = None
        elif tag == "td" and self.row is not None:
            self.cell = [a, []]

    def handle_endtag(self, tag):
        if tag == "td" and self.row is not None and self.cell is not None:
            self.row[1].append((self.cell[0], "".join(self.cell[1])))
            self.cell = None
        elif tag == "tr" and self.row is not None:
            (what, ident), cells = self.row
            if what == "promise":
                self.promises[ident] = cells
            elif what == "text":
                self.texts[ident] = cells[1][1] if len(cells) > 1 else None
            else:
                self.instructions += [collapsed(c) for a, c in cells if "insn" in (a.get("class") or "").split()]
            self.row = None

    def handle_data(self, data):
        self.text.append(data)
        if self.cell is not None:
            self.cell[1].append(data)


record, report = record_and_report(args.record)
with open(record) as f:
    predicate = json.load(f)["predicate"]
module = next(o for o in predicate["objects"] if o["name"] == "lroundf.o")
page = Page("lroundf.o")
with open(report, encoding="utf-8") as f:
    page.feed(f.read())
page.close()
faults = []
if page.forbidden:
    faults.append(f"the report is not self-contained: {', '.join(page.forbidden)}")
if module["sha256"] not in "".join(page.text):
    faults.append(f"the module's SHA-256 {module['sha256']} is not in the report")
for p in predicate.get("promises") or []:
    cells = page.promises.get(p["id"])
    text = page.texts.get(p["id"])
    if cells is None or len(cells) < 2:
        faults.append(f"{p['id']} is not in the report's verdicts")
    elif cells[0][1] != p["id"] or cells[1][0].get("data-verdict") != p["verdict"]:
        faults.append(f"{p['id']}: the report has {cells[0][1]!r}, {cells[1][0].get('data-verdict')!r}, "
                      f"the record {p['verdict']!r}")
    if text is None or collapsed(text) != collapsed(p["text"]):
        faults.append(f"{p['id']}: the report says {text!r}, the record {p['text']!r}")
if not predicate.get("promises"):
    faults.append("the record states no promises")
rows, why = listing.disassembly(args.objdump, args.module)
expected = [collapsed(text) for _, text in rows or []]
if not expected:
    faults.append(why)
elif page.instructions != expected:
    missing = [i for i in expected if i not in page.instructions]
    faults.append(f"the report's {len(page.instructions)} instructions of lroundf are not objdump's "
                  f"{len(expected)}" + (f": missing {missing[:5]}" if missing else ", in order"))
for fault in faults:
    print(f"FAILED: {fault}")
verdict = "failed" if faults else "passed"
print(f"{len(expected)} instructions and {len(page.promises)} promises in {report}")
result.write(verdict, faults[0] if faults else None)
sys.exit(1 if faults else 0)
