#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The package lroundf as one program, a zip application that runs with
Python 3 alone from anywhere: the #! line, then a zip of the package's
sources and its __main__.py at the top, with the table of tests, the same bytes from the same
sources (names in order, fixed times and modes, stored uncompressed, so no
zlib's release changes them).

    pack.py OUTPUT
"""
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGE = "lroundf"
WHEN = (1980, 1, 1, 0, 0, 0)  # the earliest a zip can say


def member(archive, name, data):
    info = zipfile.ZipInfo(name, WHEN)
    info.external_attr = 0o644 << 16
    info.create_system = 3  # Unix, whichever system packs it
    archive.writestr(info, data, zipfile.ZIP_STORED)


def pack(output):
    sources = sorted(f for f in os.listdir(os.path.join(HERE, PACKAGE)) if f.endswith(".py"))
    with open(output + ".new", "wb") as f:
        f.write(b"#!/usr/bin/env python3\n")
        with zipfile.ZipFile(f, "w") as archive:
            for name in sources:
                with open(os.path.join(HERE, PACKAGE, name), "rb") as source:
                    data = source.read()
                member(archive, f"{PACKAGE}/{name}", data)
                if name == "__main__.py":
                    member(archive, name, data)
            # The table of tests, whose column of promises verify holds a
            # record's to (lroundf/kinds.py).
            with open(os.path.join(HERE, "..", "tests", "kinds"), "rb") as table:
                member(archive, f"{PACKAGE}/kinds", table.read())
    os.chmod(output + ".new", 0o755)
    os.replace(output + ".new", output)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: pack.py OUTPUT")
    pack(sys.argv[1])
