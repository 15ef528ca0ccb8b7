# SPDX-License-Identifier: MIT
"""What the target's objdump says of an object: lroundf's disassembly, a
section's bytes and the fields its relocations rewrite, the sizes of
sections.  The one place that runs objdump and parses what it prints."""
import os
import re
import subprocess

# An instruction of objdump -d --no-show-raw-insn: its offset, then its text.
BARE = re.compile(r"^ *([0-9a-f]+):\t(.*)$", re.M)
# An instruction of objdump -d: its offset, its encoding, then its text.
DUMPED = re.compile(r"^\s*([0-9a-f]+):\t([0-9a-f]+(?: [0-9a-f]+)*) *\t(.*)$")
# A source line of objdump -l.
LINE = re.compile(r"^(\S+):(\d+)(?: \(discriminator \d+\))?$")
# Relocations that rewrite one 16-bit Thumb instruction; the others rewrite a
# word or two halfwords; these rewrite nothing.
HALFWORD_RELOCATIONS = {"R_ARM_THM_JUMP11", "R_ARM_THM_JUMP8", "R_ARM_THM_PC8", "R_ARM_THM_JUMP6"}
NO_FIELD = {"R_ARM_NONE", "R_ARM_V4BX"}


def run(objdump, *arguments):
    return subprocess.run([objdump, *arguments], check=True, capture_output=True, text=True).stdout


def disassembly(objdump, path, symbol="lroundf"):
    """[(offset, text)] of the symbol as `objdump -d --no-show-raw-insn`
    prints it, or why there is none."""
    if not objdump or not path or not os.path.isfile(path):
        return None, "no objdump, or no object, to read it with"
    try:
        out = subprocess.run([objdump, "-d", "--no-show-raw-insn", f"--disassemble={symbol}", path],
                             capture_output=True, text=True, timeout=60)
    except (OSError, subprocess.SubprocessError) as why:
        return None, f"{objdump} did not run: {why}"
    if out.returncode != 0:
        return None, f"{objdump} failed: {out.stderr.strip()}"
    rows = [(int(m.group(1), 16), m.group(2).rstrip()) for m in BARE.finditer(out.stdout)]
    return rows, None if rows else f"{objdump} printed no instruction of {symbol}"


def with_lines(objdump, path, symbol="lroundf"):
    """[(address, encoding, text, source line)] of the symbol as `objdump -d -l`
    prints it: the text less its comment, its fields joined by one space; the
    line `file:number`, or ? before objdump names one."""
    found = []
    line = "?"
    for text in run(objdump, "-d", "-l", f"--disassemble={symbol}", path).splitlines():
        m = LINE.match(text)
        if m:
            line = f"{os.path.basename(m.group(1))}:{m.group(2)}"
            continue
        m = DUMPED.match(text)
        if not m:
            continue
        found.append((int(m.group(1), 16), m.group(2), plain(m.group(3)), line))
    return found


def commented(text):
    """An instruction as objdump prints it, parted from its comment: [instruction] or
    [instruction, comment]."""
    return re.split(r"\s+(?=[@;])", text.strip(), maxsplit=1)


def plain(text):
    """An instruction as objdump prints it, less its comment, its fields joined by one space."""
    return " ".join(commented(text)[0].split())


def section_bytes(objdump, path, section):
    """A section of the object as bytes, and a mask of the bytes its relocations rewrite."""
    data = bytearray()
    for line in run(objdump, "-s", "-j", section, path).splitlines():
        m = re.match(r"^ ([0-9a-f]+) ((?:[0-9a-f]{2,8} ){1,4})", line + " ")
        if m and int(m.group(1), 16) == len(data):
            data += bytes.fromhex(m.group(2).replace(" ", ""))
    masked = bytearray(len(data))
    for line in run(objdump, "-r", "-j", section, path).splitlines():
        fields = line.split()
        if len(fields) == 3 and re.fullmatch(r"[0-9a-f]{8}", fields[0]) and fields[1].startswith("R_ARM_"):
            if fields[1] in NO_FIELD:
                continue
            at, width = int(fields[0], 16), 2 if fields[1] in HALFWORD_RELOCATIONS else 4
            masked[at:at + width] = b"\x01" * width
    return bytes(data), bytes(masked)


def code(objdump, path):
    """An object's .text, its bytes and its relocations, as objdump prints them, less the line that names
    the file: two objects of the same code print the same lines."""
    return [line for line in run(objdump, "-s", "-r", "-j", ".text", path).splitlines() if "file format" not in line]


def text_size(objdump, path):
    """The bytes of an object's .text."""
    headers = run(objdump, "-h", path)
    return next(int(f[2], 16) for f in map(str.split, headers.splitlines()) if len(f) > 2 and f[1] == ".text")


def flash_of_members(objdump, archive):
    """{member: bytes} of an archive's members: the sizes of each one's sections that take space in the
    image (allocated, with contents: .text, .rodata, .data)."""
    dump = run(objdump, "-h", archive).splitlines()
    flash = {}
    member = None
    for i, line in enumerate(dump):
        m = re.match(r"^(\S+):\s+file format", line)
        if m:
            member = m.group(1)
            flash[member] = 0
            continue
        fields = line.split()
        if member and len(fields) >= 7 and fields[0].isdigit() and i + 1 < len(dump):
            flags = dump[i + 1]
            if "ALLOC" in flags and "CONTENTS" in flags:
                flash[member] += int(fields[2], 16)
    return flash
