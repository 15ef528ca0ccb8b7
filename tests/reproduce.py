#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The module is the same bytes from another checkout and build directory:
src/ and include/ copied to WORKDIR, and the command the build recorded
(cmake/compile-record) run there once with the two trees' paths replaced,
the longer first, since one may lie inside the other.  And from the other
generator, since Make and Ninja compile in different directories: the
project configured there as the build was (its generator's other, the
cache's settings given as they are), and only the module built.

    reproduce.py --record <lroundf.compile> --module <lroundf.o> --source <tree> --binary <build>
                 --workdir <dir> --generator <name> --cmake <cmake> [--cache NAME=VALUE]...
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "python"))
from lroundf import result  # noqa: E402
from lroundf.compile import Compile  # noqa: E402

ap = argparse.ArgumentParser()
for option in ("record", "module", "source", "binary", "workdir", "generator", "cmake"):
    ap.add_argument(f"--{option}", required=True)
ap.add_argument("--cache", action="append", default=[])
args = ap.parse_args()


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def fail(why):
    print(f"FAILED: {why}", flush=True)
    sys.exit(1)


built = sha256(args.module)
compiled = Compile(args.record)
shutil.rmtree(args.workdir, ignore_errors=True)
tree = os.path.join(args.workdir, "elsewhere", "checkout")
build = os.path.join(args.workdir, "other-build", "dir")
for part in ("src", "include"):
    shutil.copytree(os.path.join(args.source, part), os.path.join(tree, part))
moves = sorted([(args.source, tree), (args.binary, build)], key=lambda move: -len(move[0]))


def relocate(text):
    for i, (old, _) in enumerate(moves):
        text = text.replace(old, f"\0{i}\0")
    for i, (_, new) in enumerate(moves):
        text = text.replace(f"\0{i}\0", new)
    return text


directory = relocate(compiled.directory)
command = [relocate(compiled.compiler)] + [relocate(a) for a in compiled.arguments]
output = None
for flag, value in zip(command, command[1:]):
    if flag in ("-o", "-MF"):
        path = os.path.join(directory, value)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if flag == "-o":
            output = path
os.makedirs(directory, exist_ok=True)
if subprocess.run(command, cwd=directory).returncode != 0 or not output or not os.path.isfile(output):
    fail(f"the module's recorded compile failed in {directory}:\n{' '.join(command)}")
again = sha256(output)
if again != built:
    fail(f"{args.module} ({built}) and the module compiled from {tree} in {directory} ({again}) differ: "
         "the object depends on where it was built")
print(f"the module compiled from {tree} is {args.module}'s bytes, SHA-256 {built}", flush=True)

# Ninja if the build's are Makefiles, Makefiles otherwise.
if "Makefiles" in args.generator:
    other, programs, package = "Ninja", ("ninja", "ninja-build", "samu"), "ninja-build"
else:
    other, programs, package = "Unix Makefiles", ("gmake", "make"), "make"
tool = next((shutil.which(p) for p in programs if shutil.which(p)), None)
if tool is None:
    why = f"{programs[0]} not found; the Debian package {package} brings it: the module is not built by {other} here"
    result.skipped_or_failed(why)
    result.write("skipped", why)
    sys.exit(0)
generated = os.path.join(args.workdir, "other-generator")
# The build's settings as an initial cache, where a list or a flag's quotes
# stay as they are.
cache = os.path.join(args.workdir, "other-generator.cmake")
with open(cache, "w") as f:
    for setting in args.cache + [f"CMAKE_MAKE_PROGRAM={tool}", "LROUNDF_TESTS=OFF", "LROUNDF_INSTALL=OFF"]:
        name, _, value = setting.partition("=")
        f.write(f'set({name} [==[{value}]==] CACHE STRING "")\n')
for step in ([args.cmake, "-S", args.source, "-B", generated, "-G", other, "-C", cache],
             [args.cmake, "--build", generated, "--target", "lroundf_object_file"]):
    run = subprocess.run(step, capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"the module's build by {other} in {generated} failed:\n{run.stdout}{run.stderr}")
again = sha256(os.path.join(generated, "lroundf.o"))
if again != built:
    fail(f"{args.module} ({built}, {args.generator}) and {generated}/lroundf.o ({again}, {other}) differ: "
         "the object depends on the generator")
print(f"the module built by {other} in {generated} is {args.module}'s bytes")
