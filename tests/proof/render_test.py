#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The report this run wrote beside its record, rendered by headless Chromium
in a window of 1280 x 900: the page is no wider than the window, no element
of it is clipped or scrolls sideways, every promise's identifier and verdict
are on the first screen, so is every test the record lists as failed, by its
name, and every font the page asks for first is one the machine has.

    render_test.py --record <lroundf.proof.json>
    render_test.py --fault

reads the record of the later run, whole or partial, and renders the report
beside it (lroundf.proof[.partial].html); --fault renders pages that commit
each fault instead, and passes when every one is found and nothing else.
LROUNDF_CHROMIUM names the browser where it is not chromium on the PATH.
"""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import urllib.parse

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "python"))
from lroundf import result  # noqa: E402
from later_run import record_and_report  # noqa: E402

ap = argparse.ArgumentParser()
what = ap.add_mutually_exclusive_group(required=True)
what.add_argument("--record")
what.add_argument("--fault", action="store_true")
args = ap.parse_args()

WIDTH, HEIGHT = 1280, 900
TIMEOUT = 50  # seconds a render may take: --fault renders twice within the row's 120
FONT_PACKAGE = "fonts-dejavu-core"
FONTS = {"DejaVu Sans": FONT_PACKAGE, "DejaVu Sans Mono": FONT_PACKAGE}  # the report's, and what brings them
GENERIC = {"serif", "sans-serif", "monospace", "cursive", "fantasy", "system-ui", "math", "emoji", "fangsong",
           "ui-serif", "ui-sans-serif", "ui-monospace", "ui-rounded"}
FALLBACKS = ("monospace", "serif", "sans-serif")

# Measures the page once it has loaded and its fonts are ready, and leaves
# what it found in an element of its own, URI-encoded, so that it comes
# through --dump-dom's serialisation unchanged.  A family is missing when
# text asked for in it, before each fallback, is as wide as in the fallback
# alone: two fallbacks that differ are what tells a family that is the
# machine's monospace from a missing one.
PROBE = """<script>
addEventListener("load", async () => {
  await document.fonts.ready;
  const name = (el) => {
    let s = el.tagName.toLowerCase() + (el.id ? "#" + el.id : "");
    if (el.classList.length) s += "." + [...el.classList].join(".");
    const text = el.innerText.replace(/\\s+/g, " ").trim();
    return text ? s + ' "' + (text.length > 40 ? text.slice(0, 40) + "..." : text) + '"' : s;
  };
  const elements = [...document.body.querySelectorAll("*")].concat([document.body]);
  const box = (el) => { const r = el.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
  const families = new Map();
  for (const el of elements) {
    const list = getComputedStyle(el).fontFamily;
    if (!families.has(list)) families.set(list, name(el));
  }
  const found = {
    viewport: [innerWidth, innerHeight],
    page: document.documentElement.scrollWidth,
    wide: elements.filter((el) => el.scrollWidth > el.clientWidth)
                  .map((el) => ({element: name(el), scroll: el.scrollWidth, client: el.clientWidth})),
    promises: [...document.querySelectorAll("tr[data-promise]")]
              .map((row) => ({id: row.dataset.promise, cells: [...row.cells].slice(0, 2).map(box)})),
    failed: [...document.querySelectorAll("[data-failed]")].map((el) => ({text: el.innerText, box: box(el)})),
    fonts: [],
  };
  const probe = document.createElement("span");
  probe.style.cssText = "position:absolute;left:0;top:0;visibility:hidden;white-space:nowrap;font-size:72px";
  probe.textContent = "mmmmmmmmmmlli WwQ@ 0123456789";
  document.body.appendChild(probe);
  const width = (family) => { probe.style.fontFamily = family; return probe.getBoundingClientRect().width; };
  for (const [list, element] of families) {
    const first = list.match(/^\\s*(?:"([^"]*)"|'([^']*)'|([^,]*))/);
    const family = (first[1] ?? first[2] ?? first[3]).trim();
    const quoted = '"' + family.replace(/["\\\\]/g, "\\\\$&") + '"';
    const alike = FALLBACKS.filter((f) => width(quoted + ", " + f) === width(f));
    found.fonts.push({list, family, element, missing: alike.length === FALLBACKS.length});
  }
  probe.remove();
  const out = document.createElement("pre");
  out.id = "lroundf-render";
  out.textContent = encodeURIComponent(JSON.stringify(found));
  document.body.appendChild(out);
});
</script>""".replace("FALLBACKS", json.dumps(FALLBACKS))

# Every fault at once, beside its sound twin, which must not be found: the
# elements and promises the test expects named, by their ids.
FAULTY = """<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>faults</title>
<style>body{font:14px sans-serif;margin:8px}pre{font-family:"DejaVu Sans Mono",monospace}</style></head><body>
<table><tr data-promise="R-FIRST"><td>R-FIRST</td><td>holds</td></tr></table>
<div id="too-wide" style="width:1500px">wider than the window</div>
<div id="clipped" style="width:200px;overflow:hidden;white-space:pre">a line longer than two hundred pixels</div>
<pre id="fits">short</pre>
<p id="no-font" style="font-family:'No Such Font',serif">in a family no machine has</p>
<p id="dejavu" style="font-family:'DejaVu Sans',sans-serif">in the report's own family</p>
<div style="height:1000px"></div>
<table><tr data-promise="R-BELOW"><td>R-BELOW</td><td>holds</td></tr></table>
<p data-failed>Failed: table</p>
</body></html>"""
NO_PROMISE = """<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>no promise</title></head>
<body style="font-family:'DejaVu Sans'"><p data-failed>Failed: table</p><p>no promise at all</p></body></html>"""


def browser():
    return os.environ.get("LROUNDF_CHROMIUM") or shutil.which("chromium")


def installed(package):
    """Whether dpkg has the package installed; True where there is no dpkg,
    and the page alone shows whether the fonts are there."""
    try:
        run = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True, text=True,
                             timeout=60)
    except FileNotFoundError:
        return True
    return run.stdout.strip().endswith("install ok installed")


def render(chromium, page, work):
    """What PROBE found of the page rendered, or the reason there is nothing."""
    copy = os.path.join(work, "page.html")
    at = page.rfind("</body>")
    with open(copy, "w", encoding="utf-8") as f:
        f.write(page[:at] + PROBE + page[at:] if at >= 0 else page + PROBE)
    # Chromium refuses root without --no-sandbox; anyone else keeps the
    # sandbox.  Headless Chromium gives the page its window less a frame
    # (1280x757 of 1280x900): in kiosk mode, on a screen of the window's
    # size, the page has all of it.
    command = [chromium, "--headless", *(["--no-sandbox"] if os.geteuid() == 0 else []), "--disable-gpu",
               "--kiosk", f"--screen-info={{{WIDTH}x{HEIGHT}}}", f"--window-size={WIDTH},{HEIGHT}",
               "--hide-scrollbars", "--virtual-time-budget=5000",
               "--no-first-run", f"--user-data-dir={os.path.join(work, 'profile')}", "--dump-dom",
               "file://" + copy]
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                             text=True, errors="replace", start_new_session=True)
    try:
        out, err = child.communicate(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)  # its renderers and zygote too
        child.communicate()
        return None, f"{chromium} did not render the page in {TIMEOUT} s"
    finally:
        try:
            os.killpg(child.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    found = re.search(r'<pre id="lroundf-render">([^<]*)</pre>', out)
    if not found:
        tail = " | ".join(err.strip().splitlines()[-3:])
        return None, f"{chromium} (status {child.returncode}) left no measurements in the page: {tail}"
    return json.loads(urllib.parse.unquote(found.group(1))), None


def findings(m, failed):
    """(kind, subject, what is wrong) of each fault the measurements show; `failed`, the
    tests the record lists as failed, each of which the first screen names."""
    if m["viewport"] != [WIDTH, HEIGHT]:
        return [("viewport", None, f"the window's viewport is {m['viewport'][0]}x{m['viewport'][1]}, "
                                   f"not {WIDTH}x{HEIGHT}: nothing else measured holds")]
    out = []
    if m["page"] > WIDTH:
        out.append(("page", None, f"the page is {m['page']} px wide, wider than the window's {WIDTH}"))
    for w in m["wide"]:
        out.append(("clipped", w["element"], f"{w['element']} is clipped or scrolls: its content is "
                                             f"{w['scroll']} px wide, the element {w['client']}"))
    for p in m["promises"]:
        off = [f"{cell} at ({left:.0f}, {top:.0f})-({right:.0f}, {bottom:.0f})"
               for cell, (left, top, right, bottom) in zip(("identifier", "verdict"), p["cells"])
               if left < 0 or top < 0 or right > WIDTH or bottom > HEIGHT]
        if off:
            out.append(("promise", p["id"], f"{p['id']} is off the first screen, {WIDTH}x{HEIGHT}: its "
                                            + " and ".join(off)))
        if len(p["cells"]) < 2:
            out.append(("promise", p["id"], f"{p['id']}: its row has {len(p['cells'])} cells, not its "
                                            "identifier and verdict"))
    if not m["promises"]:
        out.append(("promise", None, "the page holds no promise's row (tr data-promise)"))
    said = " ".join(f["text"] for f in m["failed"] if f["box"][3] <= HEIGHT and f["box"][2] <= WIDTH)
    unnamed = [test for test in failed if not re.search(r"(?<![\w/:.-])" + re.escape(test) + r"(?![\w/:.-])", said)]
    if unnamed:
        out.append(("failed", None, f"the record's failed {', '.join(unnamed)} not named on the first screen "
                                    "(data-failed)"))
    for f in m["fonts"]:
        if f["missing"] and f["family"].lower() not in GENERIC:
            package = FONTS.get(f["family"])
            brings = f"the Debian package {package} brings it" if package else "no package the test knows brings it"
            out.append(("font", f["family"], f"the font family \"{f['family']}\" ({f['list']}, first of "
                                             f"{f['element']}) is missing, and the page falls back: {brings}"))
    return out


chromium = browser()
unmet = []
if not chromium or not os.access(chromium, os.X_OK):
    unmet.append(f"{chromium or 'chromium'} not found; the Debian package chromium brings it")
if not installed(FONT_PACKAGE):
    unmet.append(f"the Debian package {FONT_PACKAGE} is not installed: it brings {' and '.join(FONTS)}")
if unmet:
    why = "; ".join(unmet)
    result.skipped_or_failed(why)
    result.write("skipped", why)
    # The report's test runs after the record, outside an entry: it skips as
    # CTest's SKIP_RETURN_CODE.  The fault's runs in one, which takes the
    # skipped result line for that, and a status of 77 for a failure.
    sys.exit(0 if args.fault else 77)

faults = []
with tempfile.TemporaryDirectory() as work:
    if args.fault:
        # (page, what must be found, what must not be)
        cases = ((FAULTY, {("page", None), ("clipped", "div#clipped"), ("promise", "R-BELOW"),
                           ("font", "No Such Font"), ("failed", None)},
                  {("clipped", "pre#fits"), ("promise", "R-FIRST"), ("font", "DejaVu Sans"),
                   ("font", "DejaVu Sans Mono")}),
                 (NO_PROMISE, {("promise", None)}, {("font", "DejaVu Sans"), ("failed", None)}))
        for page, expected, sound in cases:
            measured, why = render(chromium, page, work)
            if measured is None:
                faults.append(why)
                continue
            found = findings(measured, ["table"])
            for kind, subject, text in found:
                print(f"found: {text}")
            faults += [text for kind, _, text in found if kind == "viewport"]
            # An element is named with an excerpt of its text after its tag.
            named = {(kind, subject.split(" ")[0] if kind == "clipped" else subject) for kind, subject, _ in found}
            faults += [f"the {kind} fault of {subject or 'the page'} was not found" for kind, subject in
                       sorted(expected - named, key=str)]
            faults += [f"{subject}, sound, was found as a {kind} fault" for kind, subject in
                       sorted(sound & named, key=str)]
    else:
        record, report = record_and_report(args.record)
        with open(report, encoding="utf-8") as f:
            measured, why = render(chromium, f.read(), work)
        with open(record, encoding="utf-8") as f:
            failed = sorted({x.get("test") for x in json.load(f)["predicate"].get("failed") or []})
        faults = [why] if measured is None else [text for _, _, text in findings(measured, failed)]
for fault in faults:
    print(f"FAILED: {fault}")
print(f"{'the fault pages' if args.fault else report} rendered by {chromium} at {WIDTH}x{HEIGHT}")
result.write("failed" if faults else "passed", faults[0] if faults else None)
sys.exit(1 if faults else 0)
