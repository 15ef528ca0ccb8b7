# SPDX-License-Identifier: MIT
"""The one reader of a recorded compile, and of the sources it read."""
import os
import re

from .files import sha256_of


class Compile:
    """A module's recorded compile (cmake/compile-record): the directory it
    ran in, then the compiler and its arguments, one a line; and beside it
    (RECORD.d) the dependency file it wrote.  The one reader of the record:
    the proof record, the reproducible test and verify's test take it from
    here."""
    OUTPUTS = ("-o", "-MT", "-MF", "-MQ")

    def __init__(self, path):
        with open(path) as f:
            lines = f.read().splitlines()
        self.path = path
        self.directory, self.compiler, self.arguments = lines[0], lines[1], lines[2:]
        self.depfile = path + ".d"

    def inputs(self):
        """The arguments less those that name the compile's outputs."""
        skip = False
        for argument in self.arguments:
            if skip:
                skip = False
            elif argument in self.OUTPUTS:
                skip = True
            elif argument not in ("-MD", "-MMD"):
                yield argument

    def flags(self):
        """The arguments that say how it compiled: its inputs less -c and the source."""
        return [a for a in self.inputs() if a != "-c" and not a.endswith("lroundf.cpp")]

    def command(self, output, level=None):
        """The compile again, its object at `output` and no dependency file;
        at another optimisation level when one is given."""
        return [self.compiler] + [level if level and a.startswith("-O") else a for a in self.inputs()] + ["-o", output]


def sources_of(depfile, directory):
    """Every file a dependency file names, with its SHA-256."""
    if not depfile or not os.path.isfile(depfile):
        return None
    with open(depfile) as f:
        text = f.read().replace("\\\n", " ")
    _, _, deps = text.partition(": ")
    paths = []
    for name in re.findall(r"(?:\\ |[^\s])+", deps):
        name = name.replace("\\ ", " ")
        path = name if os.path.isabs(name) else os.path.normpath(os.path.join(directory or "", name))
        if path not in paths:
            paths.append(path)
    return [{"file": path, "sha256": sha256_of(path)} for path in paths]
