# SPDX-License-Identifier: MIT
"""lroundf-verify OBJECT RECORD (scripts/verify in a checkout): what RECORD,
a build's lroundf.proof.json, proves of OBJECT, worked out from the record's
entries alone.  It exits 0 only when RECORD is of the format it reads, its
subject is OBJECT's SHA-256, an entry ran those bytes, every test the build
registered for the object has an entry, every entry ran against those bytes,
every sweep claims the words it was registered for, and no test of the run
failed or ended without a verdict, whatever object it speaks of (with
--whole, and every one ran); otherwise its last line says why.  Installed,
it is one file (the package packed by python/pack.py), and needs Python 3
alone.

The same program keeps the record as the test suite runs (docs/testing.md):
  verify --entry PROOF TEST [--object FILE] [--linked FILE] [--program FILE]
         [--timeout SECONDS] -- COMMAND...
      runs one test's command, its output passed through, and writes the
      test's entry to PROOF/entries/; CTest registers every test so
  verify --record BUILD
      puts BUILD's record together from this run's entries, at the end of the
      run: lroundf.proof.json when every registered test ran, else
      lroundf.proof.partial.json, each with its summary (.txt), and the
      run's report for people, lroundf.proof.html
With --require ID,... (or repeated), verify also exits non-zero unless each
promise named, of the manual page's PROMISES, is shown by the record's
entries.
"""
import argparse
import os
import sys

from .claims import Refused, claims_of, failures_of
from .entry import Entry, start
from .files import read_json, sha256_of
from .record import FORMAT, PREDICATE, STATEMENT, record
from .report import where_of
from .kinds import Kinds
from .rules import backs_of, promise_line, verdicts_of


def read_record(object_file, record_file):
    """The record's statement, or a refusal that says what the file is."""
    def head(path):
        with open(path, "rb") as f:
            return f.read(4)
    if head(record_file) == b"\x7fELF":
        swapped = " (the arguments look swapped: OBJECT first, then RECORD)" if head(object_file)[:1] == b"{" else ""
        raise Refused(f"{record_file} is an object file, not a proof record{swapped}")
    try:
        statement = read_json(record_file)
    except (UnicodeDecodeError, ValueError) as why:
        raise Refused(f"{record_file} is not a proof record: it is not JSON ({why})")
    try:
        predicate = statement["predicate"]
        if statement.get("_type") != STATEMENT or statement.get("predicateType") != PREDICATE:
            raise KeyError("_type or predicateType")
        if not isinstance(predicate["objects"], list):
            raise KeyError("objects")
    except (KeyError, TypeError) as why:
        raise Refused(f"{record_file} is not a proof record: it has no {why}")
    return statement


def verify(object_file, record_file, whole=False, require=()):
    def say(text=""):
        print(text, flush=True)
    if not os.path.isfile(object_file):
        raise Refused(f"no object file {object_file}")
    if not os.path.isfile(record_file):
        raise Refused(f"no record {record_file}: a build's test run writes it, <build>/lroundf.proof.json, "
                      "and the install puts it beside the module")
    statement = read_record(object_file, record_file)
    predicate = statement["predicate"]
    objects = predicate["objects"]
    if predicate.get("format") != FORMAT:
        raise Refused(f"{record_file} is a record of format {predicate.get('format')!r}, and this program reads "
                      f"format {FORMAT} alone")
    digest = sha256_of(object_file)
    found = [o for o in objects if isinstance(o, dict) and o.get("sha256") == digest]
    if not found:
        hashes = "\n".join(f"  {o.get('sha256')} {o.get('name')}" for o in objects if isinstance(o, dict))
        raise Refused(f"{object_file} has SHA-256 {digest}, which is none of the record's objects:\n{hashes}\n"
                      "verify: nothing of the record applies to it")
    obj = found[0]
    subjects = [s.get("digest", {}).get("sha256") for s in statement.get("subject") or []
                if isinstance(s, dict) and isinstance(s.get("digest"), dict) and s.get("name") == obj.get("name")]
    if subjects != [digest]:
        raise Refused(f"the record's subject {obj.get('name')} has the digest {', '.join(map(str, subjects)) or 'none'}, "
                      f"and the object is SHA-256 {digest}: the statement is not of these bytes")
    ran = [e for e in obj.get("entries") or [] if isinstance(e, dict) and e.get("object_sha256") == digest]
    if not ran:
        # A run whose only tests failed, and spoke of no object, is refused for its failure.
        failed = failures_of(predicate)
        if failed:
            raise Refused(f"run {predicate.get('run')} failed: " + "; ".join(failed))
        raise Refused(f"no entry of the record ran {object_file}, SHA-256 {digest}: nothing of the record "
                      "applies to it")
    target = predicate.get("target", {})
    say(f"{object_file} is the object {obj.get('name')} of {record_file}, SHA-256 {digest}")
    say(f"run {predicate.get('run')}, {target.get('triple')}, {where_of(target)}")
    say(f"compiled by {obj.get('compiler_version')} with {' '.join(obj.get('flags') or [])}")
    seen = set()
    for r in obj.get("runtime") or []:
        if (r.get("how"), r.get("file")) not in seen:
            seen.add((r.get("how"), r.get("file")))
            say(f"runtime {r.get('how')} from {r.get('file')}, SHA-256 {r.get('sha256')}")
    counts, other_bytes, sweeps = claims_of(obj, target)
    for mode, (words, claim) in sweeps.items():
        say(f"sweep, {mode}: {words} words, {claim}")
    for e in obj["entries"]:
        verdict = e["verdict"] or "no verdict"
        why = ""
        if e["verdict"] is None:
            ended = f"signal {e['signal']}" if e.get("signal") is not None else (
                f"exit status {e['status']}" if e.get("status") is not None else "no status")
            why = f" ({e.get('reason') or 'started and did not end'}; {ended})"
        elif e["verdict"] in ("skipped", "failed") and e.get("reason"):
            why = f" ({e['reason']})"
        elif e in counts["of other bytes"]:
            why = " (its programs linked other modules than this object: it shows nothing of it)"
        say(f"  {e['test']}: {verdict}{why}")
    say("tests: " + ", ".join(f"{len(v)} {k}" for k, v in counts.items()))
    # The promises' verdicts worked out again from the entries, the record's
    # own left unread, by the table of what backs each that verify carries:
    # a record whose build registered its checks otherwise is refused.
    kinds = Kinds()
    backs, stated_backs = backs_of(predicate, kinds), predicate.get("backs")
    if not isinstance(stated_backs, dict):
        raise Refused("the record says not which promises its checks back (backs)")
    if stated_backs != backs:
        differ = [f"{c} backs {', '.join(stated_backs.get(c) or []) or 'nothing'} in the record, "
                  f"{', '.join(backs.get(c) or []) or 'nothing'} by the table" for c in sorted(set(backs) | set(stated_backs))
                  if stated_backs.get(c) != backs.get(c)]
        raise Refused("the record's checks back other promises than this program's table of tests says: "
                      + "; ".join(differ[:5]) + (f"; and {len(differ) - 5} more" if len(differ) > 5 else ""))
    stated = [(x.get("id"), x.get("text")) for x in predicate.get("promises") or [] if isinstance(x, dict)]
    promises = verdicts_of(predicate, stated, kinds)
    say("promises, for every object of the record:" if promises else "the record states no promises")
    for x in promises:
        say("  " + promise_line(x))
    failed = failures_of(predicate)
    if failed:
        raise Refused(f"run {predicate.get('run')} failed: " + "; ".join(failed))
    if other_bytes:
        raise Refused("entries ran against other bytes than the object's: " + "; ".join(other_bytes))
    bad = [e["test"] for e in counts["failed"]] + [e["test"] for e in counts["no verdict"]]
    if bad:
        raise Refused(f"{len(counts['failed'])} failed and {len(counts['no verdict'])} with no verdict: "
                      + ", ".join(bad))
    if counts["not run"] and whole:
        raise Refused(f"{len(counts['not run'])} of the object's tests did not run in that run: "
                      + ", ".join(e["test"] for e in counts["not run"]))
    by_id = {x["id"]: x for x in promises}
    unknown = [i for i in require if i not in by_id]
    if unknown:
        raise Refused(f"the record states no promise {', '.join(unknown)}: it has {', '.join(by_id) or 'none'}")
    unshown = [by_id[i] for i in require if by_id[i]["verdict"] != "shown"]
    if unshown:
        raise Refused("required promises not shown: " + "; ".join(promise_line(x) for x in unshown))
    if counts["not run"]:
        say(f"verify: passed, of what ran: {len(counts['not run'])} of the object's tests did not run in that run, "
            "and the record claims nothing of them")
    else:
        say("verify: passed: every test registered for the object ran, and none failed")
    return 0


def main(argv):
    if argv[:1] == ["--entry"]:
        ap = argparse.ArgumentParser(prog="verify --entry")
        ap.add_argument("--entry", action="store_true")
        ap.add_argument("proof")
        ap.add_argument("test")
        ap.add_argument("--object", default=None)
        ap.add_argument("--linked", default=None)
        ap.add_argument("--program", default=None)
        ap.add_argument("--timeout", type=float, default=None)
        ap.add_argument("command", nargs="+")
        args = ap.parse_args(argv)
        return Entry(args).run()
    if argv[:1] == ["--record"] and len(argv) == 2:
        return record(argv[1])
    if argv[:1] == ["--start"] and len(argv) == 2:
        return start(argv[1])
    whole, require, rest = False, [], []
    args = iter(argv)
    for a in args:
        if a == "--whole":
            whole = True
        elif a == "--require" or a.startswith("--require="):
            value = a.partition("=")[2] if "=" in a else next(args, None)
            named = [i.strip() for i in (value or "").split(",")]
            if value is None or not all(named):
                print(f"verify: refused: --require {value or ''!r} names no promise: give one or more identifiers, "
                      "as --require R-EVERY-WORD,R-MODES", flush=True)
                return 2
            require += named
        else:
            rest.append(a)
    if len(rest) != 2 or rest[0].startswith("-"):
        print(f"usage: {sys.argv[0]} [--whole] [--require ID,...]... OBJECT RECORD (a lroundf.o and a lroundf.proof.json)\n"
              "  --whole: every test registered for the object must have run\n"
              "  --require: each promise named (man/lroundf.3, PROMISES) must be shown", file=sys.stderr)
        return 2
    try:
        return verify(*rest, whole=whole, require=require)
    except Refused as why:
        print(f"verify: refused: {why}", flush=True)
        return 1
