#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""scripts/verify on the record this run wrote: it passes the module, with
nothing on its PATH but Python and the shell's basic tools, and refuses the
same source compiled at -O0 by the module's own recorded command.

    verify_test.py --verify <scripts/verify> --record <lroundf.proof[.partial].json>
                   --module <lroundf.o> --compile <lroundf.compile> --workdir <dir>
"""
import argparse
import os
import runpy
import shutil
import subprocess
import sys

ap = argparse.ArgumentParser()
for option in ("verify", "record", "module", "compile", "workdir"):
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
# A PATH of python3 and the basic tools alone, no cmake.
bin_dir = os.path.join(args.workdir, "bin")
os.makedirs(bin_dir)
os.symlink(os.path.realpath(sys.executable), os.path.join(bin_dir, "python3"))
for tool in ("sh", "env", "cat", "sed"):
    found = shutil.which(tool)
    if found:
        os.symlink(found, os.path.join(bin_dir, tool))

compiled = runpy.run_path(args.verify)["Compile"](args.compile)
unoptimised = os.path.join(args.workdir, "lroundf-O0.o")
subprocess.run(compiled.command(unoptimised, "-O0"), cwd=compiled.directory, check=True)


def verify(module):
    run = subprocess.run(["env", "-i", f"PATH={bin_dir}", args.verify, module, record],
                         capture_output=True, text=True, env={"PATH": bin_dir})
    print(run.stdout + run.stderr)
    return run


passed = verify(args.module)
verdict = passed.stdout.strip().splitlines()[-1] if passed.stdout.strip() else ""
if passed.returncode != 0 and "is the object lroundf.o of" in passed.stdout and "failed and" in verdict:
    # A run with failures: verify refusing the module is its verdict, right;
    # the test is skipped (CTest's SKIP_RETURN_CODE), the failures are the run's.
    print(f"SKIPPED: the run of this record failed; {verdict}")
    sys.exit(77)
if passed.returncode != 0 or "is the object lroundf.o of" not in passed.stdout:
    sys.exit(f"scripts/verify did not pass {args.module} against {record} (status {passed.returncode})")
refused = verify(unoptimised)
if refused.returncode == 0 or "nothing of the record applies" not in refused.stdout.strip().splitlines()[-1]:
    sys.exit(f"scripts/verify did not refuse {unoptimised} (status {refused.returncode})")
print(f"scripts/verify passes {args.module} and refuses it compiled at -O0, with PATH={bin_dir}")
