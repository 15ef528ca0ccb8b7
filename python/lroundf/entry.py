# SPDX-License-Identifier: MIT
"""A test's entry of the proof record: its command run, its output passed
through, and what it showed written to PROOF/entries/ (docs/testing.md).
CTest runs every registered test so, and a run of them starts by --start."""
import math
import os
import secrets
import shutil
import signal
import subprocess
import sys
import threading
import time

from . import result as result_line
from .files import now, sha256_of, write_json

SKIP_STATUS = 77  # CTest's SKIP_RETURN_CODE for every registered test


def run_of(proof):
    """The id of the run a proof directory's tests belong to, None outside one."""
    path = os.path.join(proof, "run")
    if not os.path.isfile(path):
        return None
    with open(path) as f:
        return f.read().strip()


class Entry:
    """One test's run: its command in a process group of its own, so that a
    signal or the time limit ends everything it started, the emulator too."""

    def __init__(self, args):
        self.args = args
        self.child = None
        self.ended_by = None  # (what, signal) when the entry itself ended the command
        self.last_lines = {}  # stream: its last line that is not blank

    def pass_through(self, stream, out):
        for raw in iter(stream.readline, b""):
            out.buffer.write(raw)
            out.flush()
            line = raw.decode("utf-8", "replace")
            if line.strip():
                self.last_lines[out] = line

    def end_group(self, first):
        try:
            os.killpg(self.child.pid, first)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            self.child.poll()  # a zombie leader would keep the group alive
            try:
                os.killpg(self.child.pid, 0)
            except ProcessLookupError:
                return
            time.sleep(0.05)
        try:
            os.killpg(self.child.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def run(self):
        a = self.args
        run = run_of(a.proof)
        path = os.path.join(a.proof, "entries", a.test.replace("/", "%") + ".json")
        stale = None
        if a.program and a.linked and os.path.isfile(a.program) and os.path.isfile(a.linked):
            if os.path.getmtime(a.program) < os.path.getmtime(a.linked):
                stale = f"{a.program} was linked before {a.linked} was last built: build the tests again"
        # The entry is of the bytes the programs linked, as the test starts;
        # the object the build ships must be those bytes.
        linked = a.linked or a.object
        entry = {
            "test": a.test, "run": run, "started": now(),
            "object_file": a.object, "linked_file": linked, "object_sha256": sha256_of(linked),
            "shipped_sha256": sha256_of(a.object),
            "program": a.program, "program_sha256": sha256_of(a.program),
            "verdict": None, "reason": "started and did not end", "status": None, "signal": None,
        }
        if run is not None:
            write_json(path, entry)
        if entry["shipped_sha256"] != entry["object_sha256"]:
            entry["reason"] = (f"{a.object}, SHA-256 {entry['shipped_sha256']}, is not the object the programs "
                               f"link, {linked}, SHA-256 {entry['object_sha256']}: build again, which puts it back")
            print(f"verify: no verdict: {entry['reason']}", flush=True)
            entry["ended"] = now()
            if run is not None:
                write_json(path, entry)
            return 1
        if stale:
            print(f"FAILED: {stale}", flush=True)
            return self.finish(path, entry, run, 1, None, {"verdict": "failed", "reason": stale})

        def on_signal(number, _frame):
            if self.ended_by is None:
                self.ended_by = ("signal", number)
        handlers = {number: signal.signal(number, on_signal)
                    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)}
        try:
            return self.supervise(path, entry, run)
        finally:
            for number, handler in handlers.items():
                signal.signal(number, handler)

    def supervise(self, path, entry, run):
        a = self.args
        # CTest's own limit kills the entry too, before it could write: the
        # command is given a little less.
        limit = a.timeout * 0.95 - 2 if a.timeout else None
        # The board runner's own limit (cmake/qemu-board), for a program run
        # by hand, is the test's here: this limit ends the command first.
        env = dict(os.environ)
        if a.timeout:
            env["QEMU_BOARD_TIME_LIMIT"] = str(math.ceil(a.timeout))
        self.child = subprocess.Popen(a.command, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      stdin=subprocess.DEVNULL, start_new_session=True, env=env)
        readers = [threading.Thread(target=self.pass_through, args=(self.child.stdout, sys.stdout)),
                   threading.Thread(target=self.pass_through, args=(self.child.stderr, sys.stderr))]
        for r in readers:
            r.start()
        started = time.monotonic()
        ending = False
        while True:
            try:
                status = self.child.wait(timeout=0.1)
                break
            except subprocess.TimeoutExpired:
                if limit and self.ended_by is None and time.monotonic() - started > limit:
                    self.ended_by = ("timeout", signal.SIGTERM)
                    print(f"verify: {a.test} ran past {limit:.0f} s and was ended", file=sys.stderr, flush=True)
                if self.ended_by is not None and not ending:
                    ending = True
                    self.end_group(signal.SIGTERM)
        # What the command left behind in its group goes with it.
        self.end_group(signal.SIGKILL)
        for r in readers:
            r.join(timeout=10)
        # The result is the last line of the output or of the errors, so
        # that a test passing on what another program printed keeps its own
        # verdict; the two streams arrive in no fixed order.
        results = [result_line.of(self.last_lines.get(out, "")) for out in (sys.stdout, sys.stderr)]
        result = next((r for r in results if r is not None), None)
        return self.finish(path, entry, run, status, self.ended_by, result)

    def finish(self, path, entry, run, status, ended_by, result):
        entry["ended"] = now()
        entry["status"] = status if status is not None and status >= 0 else None
        entry["signal"] = -status if status is not None and status < 0 else None
        entry["result"] = None
        if result is not None:
            entry["result"] = {k: result.get(k) for k in result_line.KEYS if k != "notes"}
            for extra in ("linked", "coverage", "applies", "interrupted", "set_aside"):
                if extra in result:
                    entry["result"][extra] = result[extra]
        if ended_by is not None:
            what, number = ended_by
            entry["verdict"] = None
            entry["signal"] = number
            entry["reason"] = (f"ended by signal {number}" if what == "signal"
                               else f"ran past its time limit and was ended by signal {number}")
            exit_status = 128 + number
        elif entry["signal"] is not None:
            entry["verdict"] = None
            entry["reason"] = f"killed by signal {entry['signal']}"
            exit_status = 128 + entry["signal"]
        elif status != 0:
            entry["verdict"] = "failed"
            entry["reason"] = (result or {}).get("reason") or f"exit status {status}"
            exit_status = 1 if status == SKIP_STATUS else status
        elif result is not None and result["verdict"] == "failed":
            entry["verdict"] = "failed"
            entry["reason"] = result.get("reason") or "its result says failed"
            exit_status = 1
        elif result is not None and result["verdict"] == "skipped":
            entry["verdict"] = "skipped"
            entry["reason"] = result.get("reason") or "no reason given"
            exit_status = SKIP_STATUS
        else:
            entry["verdict"] = "passed"
            entry["reason"] = None
            exit_status = 0
        if run is not None:
            write_json(path, entry)
        return exit_status


def start(proof):
    """A run of the tests starts: the entries of any earlier one go."""
    shutil.rmtree(os.path.join(proof, "entries"), ignore_errors=True)
    os.makedirs(proof, exist_ok=True)
    with open(os.path.join(proof, "run"), "w") as f:
        f.write(f"{now()}-{secrets.token_hex(6)}\n")
    return 0
