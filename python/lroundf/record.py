# SPDX-License-Identifier: MIT
"""The proof record of a run, put together from its entries at the end of
the run (--record): lroundf.proof.json when every registered test ran, else
lroundf.proof.partial.json, each with its summary and the report."""
import os
import re
import shutil
import subprocess
import sys

from . import listing
from .compile import Compile, sources_of
from .entry import run_of
from .files import now, read_json, sha256_of, write_json
from .report import report, summary
from .kinds import Kinds
from .rules import check_of, manual_of, promises_in, verdicts_of


FORMAT = 5
STATEMENT = "https://in-toto.io/Statement/v1"
PREDICATE = "https://lroundf.invalid/proof-record/v1"


def first_line(command):
    try:
        out = subprocess.run(command, capture_output=True, text=True, timeout=60)
    except (OSError, subprocess.SubprocessError):
        return None
    text = (out.stdout or out.stderr).strip()
    return text.splitlines()[0] if out.returncode == 0 and text else None


def runtime_of(program, facts):
    """Where a program's runtime routines come from: a shared library it
    loads (the first of its needed libraries, in the emulator's sysroot, that
    defines each), or the libgcc.a it linked, where it defines them itself."""
    readelf = facts.get("tools", {}).get("readelf")
    calls = facts.get("runtime_calls", [])
    if not calls:
        return []
    if not readelf or not program or not os.path.isfile(program):
        return [{"program": program, "symbol": s, "how": "unknown: no readelf, or no program, to read it from",
                 "file": None, "sha256": None} for s in calls]

    def readelf_out(*args):
        return subprocess.run([readelf, *args], capture_output=True, text=True).stdout
    emulator = facts.get("emulator", [])
    sysroot = emulator[emulator.index("-L") + 1] if "-L" in emulator[:-1] else ""
    dynamic = readelf_out("-W", "--dyn-syms", program)
    needed = re.findall(r"Shared library: \[([^]]+)\]", readelf_out("-d", program))
    entries = []
    for symbol in calls:
        how, found = "linked", facts.get("libgcc")
        if re.search(r" UND " + re.escape(symbol) + r"(@|\s|$)", dynamic, re.M):
            how, found = "loaded", None
            for library in needed:
                for d in (f"{sysroot}/lib", f"{sysroot}/usr/lib", "/lib", "/usr/lib"):
                    candidate = os.path.join(d, library)
                    if os.path.exists(candidate):
                        defined = readelf_out("-W", "--dyn-syms", candidate)
                        if re.search(r"FUNC +GLOBAL +DEFAULT +\d+ " + re.escape(symbol) + r"(@|\s|$)", defined, re.M):
                            found = os.path.realpath(candidate)
                        break
                if found:
                    break
        entries.append({"program": program, "symbol": symbol, "how": how, "file": found, "sha256": sha256_of(found)})
    return entries


def git_state(source):
    if not shutil.which("git") or not os.path.isdir(os.path.join(source, ".git")) and \
            not os.path.isfile(os.path.join(source, ".git")):
        return {"commit": None, "dirty": None, "why": "not a git checkout, or no git"}
    head = subprocess.run(["git", "-C", source, "rev-parse", "HEAD"], capture_output=True, text=True)
    status = subprocess.run(["git", "-C", source, "status", "--porcelain"], capture_output=True, text=True)
    if head.returncode != 0 or status.returncode != 0:
        return {"commit": None, "dirty": None, "why": (head.stderr or status.stderr).strip()}
    return {"commit": head.stdout.strip(), "dirty": bool(status.stdout.strip())}


def in_trees(value, trees):
    """The value with every file of the build tree and the source tree named
    as the module's own debug information names them (cmake/Module.cmake):
    a record holds no directory of the machine that wrote it.  The build
    tree first, which may lie inside the source tree."""
    if isinstance(value, dict):
        return {k: in_trees(v, trees) for k, v in value.items()}
    if isinstance(value, list):
        return [in_trees(v, trees) for v in value]
    if not isinstance(value, str):
        return value
    for directory, name in trees:
        for form in dict.fromkeys((os.path.abspath(directory), os.path.realpath(directory))):
            value = re.sub(re.escape(form) + r"(?![\w.+-])", name.replace("\\", r"\\"), value)
    return value


def record(build):
    facts = read_json(os.path.join(build, "lroundf.target.json"))
    proof = os.path.join(build, "proof")
    manifest = read_json(os.path.join(proof, "tests.json"))
    run = run_of(proof)
    entries = {}
    entries_dir = os.path.join(proof, "entries")
    for name in sorted(os.listdir(entries_dir)) if os.path.isdir(entries_dir) else []:
        try:
            entry = read_json(os.path.join(entries_dir, name))
        except ValueError:
            continue
        if entry.get("run") == run:
            entries[entry["test"]] = entry
    recorded = [t for t in manifest["tests"] if t.get("recorded", True)]
    whole = all(t["name"] in entries for t in recorded)

    def entry_of(test):
        e = entries.get(test["name"])
        if e is None:
            return {"test": test["name"], "verdict": "not run", "labels": test["labels"]}
        e = {k: v for k, v in e.items() if k != "run"}
        e["labels"] = test["labels"]
        return e

    objects = []
    for key, described in manifest["objects"].items():
        tests = [t for t in recorded if t["object"] == key]
        if not tests:
            continue  # built for another test to compare with, and proved by none
        compiled = Compile(described["record"]) if os.path.isfile(described.get("record") or "") else None
        compiler = compiled.compiler if compiled else None
        linked = described.get("linked") or described["file"]
        obj = {
            # The bytes the programs link; the shipped file is a copy of them.
            "name": key, "file": described["file"], "linked": linked, "sha256": sha256_of(linked),
            "shipped_sha256": sha256_of(described["file"]),
            "compiler": compiler, "compiler_version": first_line([compiler, "--version"]) if compiler else None,
            "flags": compiled.flags() if compiled else None,
            "sources": sources_of(compiled.depfile, compiled.directory) if compiled else None,
            "registered": [t["name"] for t in tests],
            "sweeps": {t["name"]: t["sweep"] for t in tests if t.get("sweep")},
            "entries": [entry_of(t) for t in tests],
        }
        programs = []
        for e in obj["entries"]:
            if e.get("program") and e["program"] not in programs:
                programs.append(e["program"])
        obj["runtime"] = [r for p in programs for r in runtime_of(p, facts)]
        # lroundf's instructions, each its offset from the first, which a
        # preempted call must have been interrupted at.
        rows, _ = listing.disassembly(facts.get("tools", {}).get("objdump"), linked)
        obj["instructions"] = [offset - rows[0][0] for offset, _ in rows] if rows else None
        objects.append(obj)
    others = [entry_of(t) for t in recorded if t["object"] is None]
    # Every test of the run that failed or gave no verdict, whatever object
    # it speaks of: one is enough to fail the run.
    failed = [{"test": e["test"], "object": o["name"] if o else None, "verdict": e.get("verdict"),
               "reason": e.get("reason")}
              for o, e in [(o, e) for o in objects for e in o["entries"]] + [(None, e) for e in others]
              if e.get("verdict") in ("failed", None)]

    emulator = facts.get("emulator", [])
    emulator_program = emulator[0] if emulator else None
    if emulator_program and emulator_program.endswith("qemu-board"):
        emulator_program = "qemu-system-arm"
    statement = {
        "_type": STATEMENT,
        "subject": [{"name": o["name"], "digest": {"sha256": o["sha256"]}} for o in objects if o["sha256"]],
        "predicateType": PREDICATE,
        "predicate": {
            "format": FORMAT,
            "record": "what one run of lroundf's tests showed of each object, by its SHA-256",
            "run": run, "whole": whole, "failed": failed, "written": now(),
            "source": git_state(facts.get("source_dir", "")),
            "tools": {"cmake": first_line([facts["cmake"], "--version"]) if facts.get("cmake") else None,
                      "ctest": first_line([facts["ctest"], "--version"]) if facts.get("ctest") else None,
                      "python": sys.version.split()[0]},
            "target": {"triple": facts.get("triple"), "board": facts.get("board") or None, "emulator": emulator,
                       "emulator_version": first_line([emulator_program, "--version"]) if emulator_program else None,
                       "runtime_calls": facts.get("runtime_calls", []),
                       "core": facts.get("core") or None, "float_abi": facts.get("float_abi") or None,
                       "long_bits": facts.get("long_bits"), "classes": facts.get("classes") or [],
                       "profile": bool(facts.get("profile")),
                       "emulator_cpu": facts.get("emulator_cpu") or None,
                       "emulator_cpu_from": facts.get("emulator_cpu_from") or None},
            "objects": objects,
            "other_tests": others,
        },
    }
    predicate = statement["predicate"]
    manual = manual_of(facts.get("source_dir", ""))
    predicate["promises_source"] = {"file": manual, "sha256": sha256_of(manual)}
    # What the build registered each check as backing, which verify holds
    # to the table it carries.
    keys = {o["name"]: o for o in objects}
    predicate["backs"] = {check_of(keys.get(t["object"]), {"test": t["name"]}): t.get("promises") or []
                          for t in recorded}
    predicate["promises"] = verdicts_of(predicate, promises_in(manual) if manual else [], Kinds())
    trees = [(facts.get("binary_dir") or build, facts.get("build_tree")),
             (facts.get("source_dir"), facts.get("source_tree"))]
    predicate["trees"] = {facts.get("build_tree"): "the build tree",
                          facts.get("source_tree"): "the source tree, at source.commit"}
    statement["predicate"] = predicate = in_trees(predicate, [(d, name) for d, name in trees if d and name])
    base = os.path.join(build, "lroundf.proof" if whole else "lroundf.proof.partial")
    write_json(base + ".json", statement)
    text = summary(statement)
    with open(base + ".txt", "w") as f:
        f.write(text)
    # The report beside its record: a partial run's leaves the whole run's.
    html = base + ".html"
    page = report(statement, facts, build)
    with open(html + ".new", "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(html + ".new", html)
    print(f"{base}.json and .txt, {html}:\n{text}", end="")
    return 0
