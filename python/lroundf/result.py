# SPDX-License-Identifier: MIT
"""The structured result a test's program may print as one line of its
output; what else it prints is for people.  The one writer and the one
reader of it for Python programs (the checks' runner, tests/checks, writes
its own in C++, and cmake/Json.cmake its own in CMake)."""
import json
import os
import sys

KEYS = ("verdict", "reason", "mode", "first", "last", "classes", "words", "notes")
VERDICTS = ("passed", "failed", "skipped")


def line(verdict, reason=None, notes=None, mode=None, first=None, last=None, classes=None, words=0, **extra):
    """The result as its line: every key of KEYS, then the extra fields a
    program gives (coverage, applies, ...)."""
    return json.dumps({"verdict": verdict, "reason": reason, "mode": mode, "first": first, "last": last,
                       "classes": classes, "words": words, "notes": notes, **extra})


def write(verdict, reason=None, notes=None, **fields):
    """Prints the result line, flushed, so that it follows what was printed before it."""
    print(line(verdict, reason, notes, **fields), flush=True)


def skipped_or_failed(reason):
    """A test whose need is unmet: it prints that it is skipped, and returns,
    or under CI (CI set and not empty), which runs the whole suite, that it
    failed, and exits 1.  The CMake scripts' and the shell's own say the same
    (cmake/unmet.cmake, scripts/packages.sh)."""
    if os.environ.get("CI"):
        print(f"FAILED: {reason}, and CI runs the whole suite", flush=True)
        sys.exit(1)
    print(f"SKIPPED: {reason}", flush=True)


def of(text):
    """The structured result a line holds, or None: a JSON object with every
    key of KEYS and a verdict of passed, failed or skipped."""
    text = text.strip()
    if not text.startswith('{"verdict"'):
        return None
    try:
        value = json.loads(text)
    except ValueError:
        return None
    if not isinstance(value, dict) or any(k not in value for k in KEYS):
        return None
    if value["verdict"] not in VERDICTS or not isinstance(value["words"], int):
        return None
    return value


def last_of(lines):
    """The result of the last line that is not blank, or None."""
    return of(next((t for t in reversed(lines) if t.strip()), ""))
