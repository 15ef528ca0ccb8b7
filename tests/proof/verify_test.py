#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The installed checker on the record this run wrote: the build installed to
a prefix that is then moved, its bin/lroundf-verify run from / with nothing
on PATH but python3, sh and env.  It passes the installed module against the
record, printing every promise's verdict; it refuses a copy of the record in
which one of the module's verdicts is failed, one in which header backs
R-EVERY-WORD, which its own table of tests says it does not, and the same
source compiled
at -O0 by the module's own recorded command.

    verify_test.py --cmake <cmake> --build <build dir> --record <lroundf.proof.json>
                   --compile <lroundf.compile> --workdir <dir>
"""
import argparse
import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "python"))
from lroundf.compile import Compile  # noqa: E402

ap = argparse.ArgumentParser()
for option in ("cmake", "build", "record", "compile", "workdir"):
    ap.add_argument(f"--{option}", required=True)
args = ap.parse_args()

record = args.record
if not os.path.isfile(record):
    # A partial run (ctest -L quick) leaves its record beside the whole one's.
    record = args.record.replace(".proof.json", ".proof.partial.json")
if not os.path.isfile(record):
    sys.exit(f"no record {args.record}: the run before this test writes it")

shutil.rmtree(args.workdir, ignore_errors=True)
os.makedirs(args.workdir)
installed = os.path.join(args.workdir, "installed")
subprocess.run([args.cmake, "--install", args.build, "--prefix", installed], check=True)
prefix = os.path.join(args.workdir, "moved")
os.rename(installed, prefix)
program = os.path.join(prefix, "bin", "lroundf-verify")
module = os.path.join(prefix, "lib", "lroundf", "lroundf.o")
if not os.path.isfile(module):
    module = next(os.path.join(d, "lroundf.o") for d, _, files in os.walk(prefix) if "lroundf.o" in files)
if os.path.islink(program):
    sys.exit(f"{program} is a link into the build's tree, not a program of the install's own")

# A PATH of python3, sh and env alone.
bin_dir = os.path.join(args.workdir, "bin")
os.makedirs(bin_dir)
os.symlink(os.path.realpath(sys.executable), os.path.join(bin_dir, "python3"))
for tool in ("sh", "env"):
    os.symlink(shutil.which(tool), os.path.join(bin_dir, tool))


def verify(obj, path):
    run = subprocess.run(["env", "-i", f"PATH={bin_dir}", program, obj, path], capture_output=True, text=True,
                         cwd="/", env={"PATH": bin_dir})
    print(run.stdout + run.stderr)
    return run, run.stdout.strip().splitlines()[-1] if run.stdout.strip() else ""


with open(record) as f:
    statement = json.load(f)
passed, verdict = verify(module, record)
if passed.returncode != 0 and f"run {statement['predicate']['run']} failed" in verdict:
    # A run with failures: the checker refusing the module is its verdict,
    # right; the test is skipped (CTest's SKIP_RETURN_CODE), the failures are
    # the run's.
    print(f"SKIPPED: the run of this record failed; {verdict}")
    sys.exit(77)
faults = []
if passed.returncode != 0:
    faults.append(f"{program} did not pass {module} against {record} (status {passed.returncode}): {verdict}")
unprinted = [p["id"] for p in statement["predicate"]["promises"] if f"  {p['id']}: " not in passed.stdout]
if unprinted:
    faults.append(f"{program} printed no verdict of {', '.join(unprinted)}")

obj = next(o for o in statement["predicate"]["objects"] if o["name"] == "lroundf.o")
entry = next(e for e in obj["entries"] if e["verdict"] == "passed")
entry["verdict"] = "failed"
edited = os.path.join(args.workdir, "failed.proof.json")
with open(edited, "w") as f:
    json.dump(statement, f)
refused, verdict = verify(module, edited)
if refused.returncode == 0 or entry["test"] not in verdict:
    faults.append(f"{program} did not refuse the record whose {entry['test']} failed (status {refused.returncode})")

# A record whose build registered header as backing every word: the
# installed checker holds it to the table of tests it carries.
with open(record) as f:
    claimed = json.load(f)
claimed["predicate"]["backs"]["header"] = ["R-HEADER", "R-EVERY-WORD"]
edited = os.path.join(args.workdir, "claimed.proof.json")
with open(edited, "w") as f:
    json.dump(claimed, f)
refused, verdict = verify(module, edited)
if refused.returncode == 0 or "header backs R-HEADER, R-EVERY-WORD in the record" not in verdict:
    faults.append(f"{program} did not refuse the record whose header backs R-EVERY-WORD (status {refused.returncode})")

compiled = Compile(args.compile)
unoptimised = os.path.join(args.workdir, "lroundf-O0.o")
subprocess.run(compiled.command(unoptimised, "-O0"), cwd=compiled.directory, check=True)
refused, verdict = verify(unoptimised, record)
if refused.returncode == 0 or "nothing of the record applies" not in verdict:
    faults.append(f"{program} did not refuse {unoptimised} (status {refused.returncode})")
if faults:
    sys.exit("FAILED: " + "; ".join(faults))
print(f"{program}, installed and moved, passes {module}, refuses a failed verdict, a check backing what its "
      "table says it does not, and the module at -O0, "
      f"from / with PATH={bin_dir}")
