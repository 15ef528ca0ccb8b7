#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The record's program (scripts/verify, the package python/lroundf) on
fixture builds and records of its own: the entry of a test that passes,
fails, is skipped, is killed or runs past its time; the record of a whole
and of a partial run; and verify's verdict on records that claim more than
their entries show.

    record_test.py <scripts/verify>
"""
import hashlib
import io
import json
import os
import random
import signal
import string
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "python"))
from lroundf import cli, kinds, result, rules  # noqa: E402

KINDS = kinds.Kinds()

VERIFY = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None


def quietly(call, *args):
    """call(*args) in this process, its output dropped."""
    saved = sys.stdout, sys.stderr
    sys.stdout = sys.stderr = io.TextIOWrapper(io.BytesIO())
    try:
        return call(*args)
    finally:
        sys.stdout, sys.stderr = saved


def result_line(verdict, reason=None, applies=True, **fields):
    return result.line(verdict, reason, applies=applies, **fields)


class Build:
    """A build directory as configure leaves it: the target's facts, the
    module, a program, and the manifest of its tests."""

    def __init__(self, root, tests, backs=None, **facts_given):
        self.root = root
        self.proof = os.path.join(root, "proof")
        self.module = os.path.join(root, "lroundf.o")
        self.program = os.path.join(root, "program")
        os.makedirs(self.proof)
        with open(self.module, "wb") as f:
            f.write(b"the module's bytes")
        with open(self.program, "wb") as f:
            f.write(b"a program")
        facts = {"format": 2, "triple": "test-triple", "compiler": "gcc", "cxx": sys.executable, "emulator": [],
                 "board": "", "tools": {"readelf": ""}, "runtime_calls": [], "libgcc": "", "module": self.module,
                 "compile_record": os.path.join(root, "lroundf.compile"), "source_dir": root, "binary_dir": root,
                 "cmake": "", "ctest": "", **facts_given}
        with open(os.path.join(root, "lroundf.target.json"), "w") as f:
            json.dump(facts, f)
        with open(os.path.join(self.proof, "tests.json"), "w") as f:
            # A test named with a leading "/" proves nothing of an object; each
            # backs the promises the table's row of its check names, as the
            # build registers them, unless `backs` says otherwise.
            backs = dict(backs or {})
            json.dump({"tests": [dict({"name": t.lstrip("/"), "object": None if t.startswith("/") else "lroundf.o",
                                       "recorded": True, "labels": ["quick"],
                                       "promises": backs.get(t.lstrip("/"), KINDS.backs(t.lstrip("/")))},
                                      **registered(t)) for t in tests],
                       "objects": {"lroundf.o": {"file": self.module, "linked": self.module, "record": ""}}},
                      f)

    def start(self):
        return subprocess.run([sys.executable, VERIFY, "--start", self.proof], check=True)

    def entry(self, test, *command, timeout=60, **kw):
        return subprocess.run([sys.executable, VERIFY, "--entry", self.proof, test, "--object", self.module,
                               "--program", self.program, "--timeout", str(timeout), "--", *command],
                              capture_output=True, text=True, **kw)

    def quick_entry(self, test, *command):
        """The entry, written by the program's code in this process: the
        records' fixtures take many."""
        return quietly(VERIFY_MAIN, ["--entry", self.proof, test, "--object", self.module, "--program",
                                       self.program, "--timeout", "60", "--", *command])

    def record(self):
        return subprocess.run([sys.executable, VERIFY, "--record", self.root], capture_output=True, text=True)

    def verify(self, record, *options):
        return subprocess.run([sys.executable, VERIFY, *options, self.module, record], capture_output=True, text=True)

    def entry_of(self, test):
        with open(os.path.join(self.proof, "entries", test.replace("/", "%") + ".json")) as f:
            return json.load(f)


def registered(test):
    """The sweep a fixture's test was registered as, by its name:
    sweep/to_nearest/FIRST, the 2^28 words from FIRST over every class, and
    a directed mode's sweep/MODE/FIRST, every word's adjusted class."""
    parts = test.split("/")
    if parts[0] == "sweep" and parts[1] == "to_nearest":
        first = int(parts[2], 16)
        return {"sweep": {"mode": parts[1], "first": f"0x{first:08x}", "last": f"0x{first + (1 << 28) - 1:08x}",
                          "scope": []}}
    if parts[0] == "sweep":
        return {"sweep": {"mode": parts[1], "first": "0x00000000", "last": "0xffffffff", "scope": ["adjusted"]}}
    return {}


def read(path):
    with open(path) as f:
        return f.read()


def echo(line, status=0):
    return ["sh", "-c", f"printf '%s\\n' \"$0\"; exit {status}", line]


class Entries(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.build = Build(self.tmp.name, ["a"])
        self.build.start()

    def tearDown(self):
        self.tmp.cleanup()

    def test_verdicts_from_the_result_and_the_status(self):
        sweep = result_line("passed", mode="to_nearest", first="0x10000000", last="0x1fffffff", classes="every",
                            words=1 << 28)
        cases = [  # name, command, the entry's verdict, the entry's exit status
            ("passed", echo(sweep), "passed", 0),
            ("no_result", echo("nothing structured"), "passed", 0),
            ("skipped", echo(result_line("skipped", reason="no FPU")), "skipped", 77),
            ("failed_status", echo("", status=3), "failed", 3),
            ("failed_result", echo(result_line("failed", reason="2 wrong")), "failed", 1),
            ("passed_result_failed_status", echo(result_line("passed"), status=1), "failed", 1),
            # A result printed before other lines is another program's, not this test's.
            ("not_last", [sys.executable, "-c", f"print({result_line('failed')!r}); print('done')"], "passed", 0),
        ]
        for name, command, verdict, status in cases:
            with self.subTest(name):
                run = self.build.entry(name, *command)
                self.assertEqual(run.returncode, status, run.stderr)
                self.assertEqual(self.build.entry_of(name)["verdict"], verdict)
        self.assertEqual(self.build.entry_of("passed")["result"]["words"], 1 << 28)
        self.assertEqual(self.build.entry_of("skipped")["reason"], "no FPU")

    def test_entry_records_the_bytes_as_the_test_started(self):
        changes = [sys.executable, "-c", f"open({self.build.module!r}, 'wb').write(b'other bytes')"]
        self.build.entry("changes", *changes)
        entry = self.build.entry_of("changes")
        self.assertEqual(entry["object_sha256"], hashlib.sha256(b"the module's bytes").hexdigest())
        self.assertEqual(entry["program_sha256"], hashlib.sha256(b"a program").hexdigest())

    def test_a_shipped_file_that_is_not_the_linked_one_gets_no_verdict(self):
        linked = os.path.join(self.tmp.name, "linked.o")
        with open(linked, "wb") as f:
            f.write(b"the linked bytes")
        run = subprocess.run([sys.executable, VERIFY, "--entry", self.build.proof, "table", "--object",
                              self.build.module, "--linked", linked, "--", *echo("ran")], capture_output=True, text=True)
        self.assertNotEqual(run.returncode, 0)
        self.assertNotIn("ran", run.stdout.replace("verify:", ""))
        entry = self.build.entry_of("table")
        self.assertIsNone(entry["verdict"])
        self.assertEqual(entry["object_sha256"], hashlib.sha256(b"the linked bytes").hexdigest())
        for digest in (entry["object_sha256"], hashlib.sha256(b"the module's bytes").hexdigest()):
            self.assertIn(digest, entry["reason"])

    def test_a_program_older_than_its_object_fails(self):
        os.utime(self.build.program, (time.time() - 100, time.time() - 100))
        run = subprocess.run([sys.executable, VERIFY, "--entry", self.build.proof, "stale", "--object",
                              self.build.module, "--linked", self.build.module, "--program", self.build.program,
                              "--", *echo("ran")], capture_output=True, text=True)
        self.assertNotEqual(run.returncode, 0)
        self.assertNotIn("ran", run.stdout)
        self.assertEqual(self.build.entry_of("stale")["verdict"], "failed")

    def group_of(self, pid_file, until):
        """The live processes of the group whose leader's pid is in pid_file, read from
        /proc until until(processes) holds or five seconds have passed: a loaded
        machine starts and reaps them late."""
        leader = int(read(pid_file))
        deadline = time.monotonic() + 5
        while True:
            found = []
            for name in filter(str.isdigit, os.listdir("/proc")):
                try:
                    with open(f"/proc/{name}/stat") as f:
                        state, _, group = f.read().rpartition(")")[2].split()[:3]
                except OSError:
                    continue
                if int(group) == leader and state != "Z":
                    found.append(int(name))
            if until(found) or time.monotonic() > deadline:
                return found
            time.sleep(0.05)

    def test_sigterm_ends_the_command_and_its_children(self):
        pids = os.path.join(self.tmp.name, "pids")
        # The command starts a child of its own that would outlive it, as an emulator under a script would.
        script = f"sleep 300 & echo $$ > {pids}; wait"
        entry = subprocess.Popen([sys.executable, VERIFY, "--entry", self.build.proof, "sweep/x", "--object",
                                  self.build.module, "--", "sh", "-c", script],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        for _ in range(100):
            if os.path.exists(pids) and os.path.getsize(pids):
                break
            time.sleep(0.05)
        self.assertTrue(self.group_of(pids, until=bool))
        entry.send_signal(signal.SIGTERM)
        entry.communicate(timeout=30)
        self.assertEqual(entry.returncode, 128 + signal.SIGTERM)
        self.assertEqual(self.group_of(pids, until=lambda found: not found), [])
        written = self.build.entry_of("sweep/x")
        self.assertIsNone(written["verdict"])
        self.assertEqual(written["signal"], signal.SIGTERM)

    def test_time_limit_ends_the_command_with_no_verdict(self):
        run = self.build.entry("slow", "sleep", "60", timeout=3)
        self.assertNotEqual(run.returncode, 0)
        written = self.build.entry_of("slow")
        self.assertIsNone(written["verdict"])
        self.assertIn("time limit", written["reason"])

    def test_a_board_program_runs_to_the_tests_own_limit(self):
        # qemu-board ends a program at QEMU_BOARD_TIME_LIMIT: a sweep's is its test's, not the runner's own.
        run = self.build.entry("sweep/board", "sh", "-c", 'echo "limit ${QEMU_BOARD_TIME_LIMIT:-unset}"', timeout=1800)
        self.assertIn("limit 1800\n", run.stdout)

    def test_a_crash_is_no_verdict_with_its_signal(self):
        self.build.entry("crash", "sh", "-c", "kill -SEGV $$")
        written = self.build.entry_of("crash")
        self.assertIsNone(written["verdict"])
        self.assertEqual(written["signal"], signal.SIGSEGV)


SWEEP_TESTS = [f"sweep/to_nearest/0x{d:x}0000000" for d in range(16)]


class Records(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.build = Build(self.tmp.name, ["table"] + SWEEP_TESTS)
        self.build.start()

    def tearDown(self):
        self.tmp.cleanup()

    def sweep(self, notes="words checked"):
        for i, test in enumerate(SWEEP_TESTS):
            line = result_line("passed", mode="to_nearest", first=f"0x{i:x}0000000", last=f"0x{i:x}fffffff",
                               classes="every", words=1 << 28, notes=notes)
            self.build.quick_entry(test, *echo(line))

    def whole(self, notes="words checked"):
        self.build.quick_entry("table", *echo(result_line("passed", classes="every", words=52, notes=notes)))
        self.sweep(notes)
        self.assertEqual(self.build.record().returncode, 0)
        return os.path.join(self.tmp.name, "lroundf.proof.json")

    def test_a_whole_passing_run_verifies(self):
        record = self.whole()
        statement = json.loads(read(record))
        self.assertEqual(statement["_type"], "https://in-toto.io/Statement/v1")
        self.assertEqual(statement["subject"][0]["digest"]["sha256"], hashlib.sha256(b"the module's bytes").hexdigest())
        run = self.build.verify(record, "--whole")
        self.assertEqual(run.returncode, 0, run.stdout)
        self.assertIn("sweep, to_nearest: 4294967296 words, every word", run.stdout)

    def test_notes_change_nothing(self):
        texts = []
        for seed in range(2):
            rng = random.Random(seed)
            notes = "".join(rng.choice(string.printable) for _ in range(200))
            self.build.start()
            record = self.whole(notes)
            statement = json.loads(read(record))
            for entry in statement["predicate"]["objects"][0]["entries"]:
                for key in ("started", "ended", "run"):
                    entry.pop(key, None)
            texts.append(json.dumps(statement["predicate"]["objects"][0]["entries"]))
            self.assertIn("every word", self.build.verify(record).stdout)
        self.assertEqual(texts[0], texts[1])

    def refused(self, record, why, *options):
        run = self.build.verify(record, *options)
        self.assertNotEqual(run.returncode, 0, run.stdout)
        self.assertIn(why, run.stdout.strip().splitlines()[-1])

    def edited(self, record, edit):
        statement = json.loads(read(record))
        edit(statement["predicate"]["objects"][0])
        path = os.path.join(self.tmp.name, "edited.json")
        with open(path, "w") as f:
            json.dump(statement, f)
        return path

    def test_verify_refuses_what_the_entries_do_not_show(self):
        record = self.whole()

        def failed(obj):
            obj["entries"][3]["verdict"] = "failed"

        def no_verdict(obj):
            del obj["entries"][3]["verdict"]

        def no_entries(obj):
            obj["entries"] = []

        def no_registered(obj):
            del obj["registered"]
            del obj["entries"]

        def other_bytes(obj):
            obj["entries"][2]["object_sha256"] = "0" * 64

        def unfinished(obj):
            obj["entries"][1].update(verdict=None, signal=15)
        cases = [(failed, "sweep/to_nearest/0x20000000 failed (of lroundf.o)"),
                 (no_verdict, "lacks its test or its verdict"),
                 (no_entries, "no entry of the record ran"), (no_registered, "no entry of the record ran"),
                 (other_bytes, "other bytes"), (unfinished, "sweep/to_nearest/0x00000000 gave no verdict")]
        for edit, why in cases:
            with self.subTest(edit.__name__):
                self.refused(self.edited(record, edit), why)
        other = os.path.join(self.tmp.name, "other.o")
        with open(other, "wb") as f:
            f.write(b"other")
        run = subprocess.run([sys.executable, VERIFY, other, record], capture_output=True, text=True)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("nothing of the record applies", run.stdout.strip().splitlines()[-1])

    def test_a_failed_check_fails_the_record(self):
        self.build.quick_entry("table", *echo(result_line("failed", reason="1 wrong")), )
        self.sweep()
        self.build.record()
        self.refused(os.path.join(self.tmp.name, "lroundf.proof.json"), "failed: table failed (of lroundf.o)")

    def test_a_failure_of_no_object_fails_the_run(self):
        self.tmp.cleanup()
        self.tmp = tempfile.TemporaryDirectory()
        self.build = Build(self.tmp.name, ["table", "/header"] + SWEEP_TESTS)
        self.build.start()
        self.build.quick_entry("header", *echo(result_line("failed", reason="the C declaration")))
        record = self.whole()
        self.assertEqual(json.loads(read(record))["predicate"]["failed"][0]["test"], "header")
        self.refused(record, "header failed (of no object)")
        # A partial run of the failing test alone, where no entry ran the object.
        self.build.start()
        self.build.quick_entry("header", *echo(result_line("failed", reason="the C declaration")))
        self.build.record()
        self.refused(os.path.join(self.tmp.name, "lroundf.proof.partial.json"), "header failed (of no object)")

    def test_verify_refuses_a_record_that_claims_more(self):
        record = self.whole()
        other = os.path.join(self.tmp.name, "other.o")
        with open(other, "wb") as f:
            f.write(b"\x7fELF other")

        def format_99(whole):
            whole["predicate"]["format"] = 99

        def zeroed_subject(whole):
            whole["subject"][0]["digest"]["sha256"] = "0" * 64

        def widened(whole):
            r = whole["predicate"]["objects"][0]["entries"][1]["result"]
            r.update(first="0x00000000", last="0xffffffff")

        def words_raised(whole):
            whole["predicate"]["objects"][0]["entries"][1]["result"]["words"] = 1 << 32

        def failures_unlisted(whole):
            whole["predicate"]["objects"][0]["entries"][2]["verdict"] = "failed"
            whole["predicate"]["failed"] = []

        def no_entry_ran(whole):
            digest = hashlib.sha256(b"\x7fELF other").hexdigest()
            whole["predicate"]["objects"][0]["sha256"] = digest
            whole["subject"][0]["digest"]["sha256"] = digest
        cases = [  # edit, the object verified, what the refusal says
            (format_99, None, "format 99, and this program reads format"),
            (zeroed_subject, None, "the statement is not of these bytes"),
            (widened, None, "and was registered for to_nearest words 0x00000000 to 0x0fffffff"),
            (words_raised, None, "claims 4294967296 words"),
            (failures_unlisted, None, "sweep/to_nearest/0x10000000 failed"),
            (no_entry_ran, other, "no entry of the record ran"),
        ]
        for edit, obj, why in cases:
            with self.subTest(edit.__name__):
                statement = json.loads(read(record))
                edit(statement)
                path = os.path.join(self.tmp.name, "edited.json")
                with open(path, "w") as f:
                    json.dump(statement, f)
                run = subprocess.run([sys.executable, VERIFY, obj or self.build.module, path],
                                     capture_output=True, text=True)
                self.assertNotEqual(run.returncode, 0, run.stdout)
                self.assertIn(why, run.stdout.strip().splitlines()[-1])
        arguments = [  # the command's arguments, what the refusal says
            (["--require", "", self.build.module, record], "names no promise"),
            ([self.build.module, record, "--require"], "names no promise"),
            (["--require", "R-HEADER,", self.build.module, record], "names no promise"),
            ([record, other], "the arguments look swapped"),
            ([self.build.module, self.build.module], "it is not JSON"),
        ]
        for argv, why in arguments:
            with self.subTest(argv):
                run = subprocess.run([sys.executable, VERIFY, *argv], capture_output=True, text=True)
                self.assertNotEqual(run.returncode, 0, run.stdout)
                self.assertIn(why, run.stdout.strip().splitlines()[-1])

    def test_a_partial_run_is_kept_apart(self):
        whole = self.whole()
        before = read(whole)
        report = read(os.path.join(self.tmp.name, "lroundf.proof.html"))
        self.build.start()
        self.build.quick_entry("table", *echo(result_line("passed", words=52)))
        self.build.record()
        self.assertEqual(read(whole), before)
        self.assertEqual(read(os.path.join(self.tmp.name, "lroundf.proof.html")), report)
        self.assertIn("a partial run: the record claims nothing", read(os.path.join(self.tmp.name, "lroundf.proof.partial.html")))
        partial = os.path.join(self.tmp.name, "lroundf.proof.partial.json")
        run = self.build.verify(partial)
        self.assertEqual(run.returncode, 0, run.stdout)
        self.assertIn("sweep, to_nearest: 0 words, none", run.stdout)
        self.assertIn("16 not run", run.stdout)
        self.refused(partial, "did not run", "--whole")

    def test_a_killed_check_has_no_verdict_in_the_record(self):
        self.build.quick_entry("table", "sh", "-c", "kill -TERM $$")
        self.sweep()
        self.build.record()
        record = os.path.join(self.tmp.name, "lroundf.proof.json")
        run = self.build.verify(record)
        self.assertIn("table: no verdict", run.stdout)
        self.assertIn("signal 15", run.stdout)
        self.assertNotEqual(run.returncode, 0)


MODES = ("to_nearest", "upward", "downward", "toward_zero")
CHECKS = ["table", "model", "status", "object_symbols", "object_state", "reproducible", "call_sequence",
          "recorder", "preempt", "/header"] + [f"modes/{m}" for m in MODES]
# lroundf as the fixture's objdump lists it: two instructions, at 0 and 2.
LISTING = "#!/bin/sh\nprintf '00000000 <lroundf>:\\n   0:\\tcmp\\tr2, #125\\n   2:\\tbls.n\\t3a <lroundf+0x3a>\\n'\n"


def sweep_line(mode, first, last, verdict="passed", classes="every", reason=None):
    """A sweep's result line, its words those of its classes in the range."""
    spans = [(first, last)] if classes == "every" else [
        (max(first, s | a), min(last, s | b)) for s in (0, 1 << 31) for a, b in [(0x3f000000, 0x4affffff)]]
    words = sum(max(0, b - a + 1) for a, b in spans) if verdict == "passed" else 0
    return result_line(verdict, reason=reason, mode=mode, first=f"0x{first:08x}", last=f"0x{last:08x}",
                       classes=classes, words=words)


# The classes as a target with a 32-bit long lays them out, in its facts.
CLASSES_32 = [{"name": "small", "from": "0x00000000"}, {"name": "adjusted", "from": "0x3f000000"},
              {"name": "integral", "from": "0x4b000000"}, {"name": "saturated", "from": "0x4f000000"}]


class Promises(unittest.TestCase):
    """The verdict of each promise of the manual page, by the rules over the
    entries' scope, and verify --require."""

    def build(self, tests, **facts):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        facts.setdefault("long_bits", 32)
        facts.setdefault("classes", CLASSES_32)
        facts.setdefault("profile", True)
        facts.setdefault("runtime_calls", ["__aeabi_f2d", "__aeabi_dadd", "__aeabi_d2f"])
        objdump = os.path.join(self.tmp.name + ".objdump")
        with open(objdump, "w") as f:
            f.write(LISTING)
        os.chmod(objdump, 0o755)
        self.addCleanup(os.remove, objdump)
        facts.setdefault("tools", {"readelf": "", "objdump": objdump})
        b = Build(self.tmp.name, tests, **facts)
        b.start()
        return b

    def run_checks(self, b, failing=(), skipped=(), not_applicable=True, interrupted=(0, 2)):
        for check in CHECKS:
            name = check.lstrip("/")
            mode = name.split("/")[1] if name.startswith("modes/") else None
            if name == "preempt" and name not in failing:
                line = result_line("passed", classes="every", words=52, interrupted=list(interrupted))
            elif name in failing:
                line = result_line("failed", reason="2 wrong", mode=mode)
            elif name in skipped:
                line = result_line("skipped", reason="this arithmetic records no exception flags", mode=mode,
                                   applies=not not_applicable)
            else:
                line = result_line("passed", mode=mode, classes="every", words=52)
            b.quick_entry(name, *echo(line))

    def promises(self, b):
        self.assertEqual(b.record().returncode, 0)
        whole = os.path.join(self.tmp.name, "lroundf.proof.json")
        path = whole if os.path.isfile(whole) else os.path.join(self.tmp.name, "lroundf.proof.partial.json")
        self.record_path = path
        return {p["id"]: p for p in json.loads(read(path))["predicate"]["promises"]}

    def test_every_promise_of_the_page_is_shown_by_a_whole_passing_run(self):
        b = self.build(CHECKS + SWEEP_TESTS)
        self.run_checks(b)
        # Round to nearest over every class; each directed mode over the
        # adjusted class alone, in one range each, whatever its test's name.
        for i, test in enumerate(SWEEP_TESTS):
            b.quick_entry(test, *echo(sweep_line("to_nearest", i << 28, (i + 1 << 28) - 1)))
        promises = self.promises(b)
        self.assertIn("R-EVERY-WORD", promises)
        self.assertEqual(promises["R-EVERY-WORD"]["verdict"], "shown")
        self.assertIn("sweep/to_nearest/0x30000000", promises["R-ADJUSTED"]["entries"])
        # The directed modes' tables passed, their sweeps are no test of this build.
        self.assertEqual(promises["R-MODES"]["verdict"], "not-shown")
        self.assertIn("no check", promises["R-MODES"]["reason"])
        tests = CHECKS + SWEEP_TESTS + ["sweep/" + m + "/0x00000000" for m in MODES[1:]]
        b = self.build(tests)
        self.run_checks(b)
        for i, test in enumerate(SWEEP_TESTS):
            b.quick_entry(test, *echo(sweep_line("to_nearest", i << 28, (i + 1 << 28) - 1)))
        for m in MODES[1:]:
            b.quick_entry("sweep/" + m + "/0x00000000", *echo(sweep_line(m, 0, WORDS - 1, classes="adjusted")))
        promises = self.promises(b)
        self.assertEqual({p["verdict"] for p in promises.values()}, {"shown"},
                         [p for p in promises.values() if p["verdict"] != "shown"])
        run = b.verify(self.record_path, "--require", "R-EVERY-WORD,R-MODES", "--require=R-HEADER")
        self.assertEqual(run.returncode, 0, run.stdout)
        self.assertIn("R-EVERY-WORD: shown", run.stdout)

    def test_preemptible_takes_every_instruction_the_record_lists(self):
        b = self.build(CHECKS)
        for interrupted, verdict in (((0,), "not-shown"), ((0, 2), "shown")):
            with self.subTest(interrupted=interrupted):
                self.run_checks(b, interrupted=interrupted)
                preemptible = self.promises(b)["R-PREEMPTIBLE"]
                self.assertEqual(preemptible["verdict"], verdict, preemptible)
                if verdict == "not-shown":
                    self.assertIn("preempt: never interrupted at +0x2", preemptible["reason"])

    def test_not_shown_names_the_entry(self):
        b = self.build(CHECKS + SWEEP_TESTS)
        self.run_checks(b, failing=("table",))
        for i, test in enumerate(SWEEP_TESTS):
            line = sweep_line("to_nearest", i << 28, (i + 1 << 28) - 1, verdict="failed" if i == 3 else "passed")
            if i != 5:  # never run
                b.quick_entry(test, *echo(line))
        promises = self.promises(b)
        cases = [  # promise, the words its reason holds
            ("R-EVERY-WORD", ["0x30000000", "sweep/to_nearest/0x30000000 failed"]),
            ("R-SATURATED", ["table failed", "2 wrong"]),
            ("R-SYMBOLS", None),
        ]
        for ident, words in cases:
            with self.subTest(ident):
                if words is None:
                    self.assertEqual(promises[ident]["verdict"], "shown")
                    continue
                self.assertEqual(promises[ident]["verdict"], "not-shown")
                for w in words:
                    self.assertIn(w, promises[ident]["reason"])
        # The range that never ran, once the one that failed passes.
        b.quick_entry(SWEEP_TESTS[3], *echo(sweep_line("to_nearest", 3 << 28, (4 << 28) - 1)))
        reason = self.promises(b)["R-EVERY-WORD"]["reason"]
        self.assertIn("0x50000000 to 0x5fffffff", reason)
        self.assertIn("sweep/to_nearest/0x50000000 did not run", reason)
        self.assertIn("sweep/to_nearest/0x50000000", self.promises(b)["R-EVERY-WORD"]["entries"])
        run = b.verify(self.record_path, "--require", "R-EVERY-WORD")
        self.assertNotEqual(run.returncode, 0)

    def test_no_check_where_nothing_shows_it(self):
        b = self.build([c for c in CHECKS if c not in ("reproducible", "/header")])
        self.run_checks(b)
        promises = self.promises(b)
        for ident in ("R-REPRODUCIBLE", "R-HEADER", "R-EVERY-WORD"):
            with self.subTest(ident):
                self.assertEqual(promises[ident]["verdict"], "not-shown")
                self.assertIn("no check", promises[ident]["reason"])

    def test_no_class_words_where_the_target_names_none(self):
        b = self.build(CHECKS + SWEEP_TESTS, classes=[])
        self.run_checks(b)
        for i, test in enumerate(SWEEP_TESTS):
            b.quick_entry(test, *echo(sweep_line("to_nearest", i << 28, (i + 1 << 28) - 1)))
        promises = self.promises(b)
        for ident, klass in (("R-SMALL", "small"), ("R-SATURATED", "saturated"), ("R-MODES", "adjusted")):
            with self.subTest(ident):
                self.assertEqual(promises[ident]["verdict"], "not-shown")
                self.assertIn(f"names no {klass} class", promises[ident]["reason"])
        # Every word needs no class's words.
        self.assertEqual(promises["R-EVERY-WORD"]["verdict"], "shown")
        # Classes out of order would make one of no word, which no sweep need cover.
        disordered = [dict(c) for c in CLASSES_32]
        disordered[1]["from"], disordered[2]["from"] = disordered[2]["from"], disordered[1]["from"]
        b = self.build(CHECKS + SWEEP_TESTS, classes=disordered)
        self.run_checks(b)
        for i, test in enumerate(SWEEP_TESTS):
            if i & 7 not in (3, 4):  # none of the adjusted class's words
                b.quick_entry(test, *echo(sweep_line("to_nearest", i << 28, (i + 1 << 28) - 1)))
        self.assertEqual(self.promises(b)["R-ADJUSTED"]["verdict"], "not-shown")

    def test_not_applicable_by_a_check_or_declared(self):
        b = self.build(CHECKS, profile=False, runtime_calls=[])
        self.run_checks(b, skipped=("status", "modes/upward", "modes/downward", "modes/toward_zero"))
        promises = self.promises(b)
        status = promises["R-STATUS"]
        self.assertEqual(status["verdict"], "not-applicable")
        self.assertEqual(status["found"], {"check": "status"})
        self.assertIn("records no exception flags", status["reason"])
        for ident in ("R-HOOK-FIRST", "R-RUNTIME"):
            with self.subTest(ident):
                self.assertEqual(promises[ident]["verdict"], "not-applicable")
                self.assertIn("declared", promises[ident]["found"])
        # Round to nearest is never a mode that does not apply.
        self.assertEqual(promises["R-MODES"]["verdict"], "not-shown")
        # A promise that does not apply is not shown: a requirement of it fails.
        run = b.verify(self.record_path, "--require", "R-STATUS")
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("R-STATUS: not-applicable", run.stdout.strip().splitlines()[-1])
        # A skip whose result line does not say so, whatever its reason, is no check that does not apply.
        b = self.build(CHECKS, profile=False, runtime_calls=[])
        self.run_checks(b, skipped=("status", "modes/upward", "modes/downward", "modes/toward_zero"),
                        not_applicable=False)
        promises = self.promises(b)
        self.assertEqual(promises["R-STATUS"]["verdict"], "not-shown")
        self.assertIn("status was skipped", promises["R-STATUS"]["reason"])

    def test_the_page_and_the_rules_name_the_same_promises(self):
        page = rules.manual_of("")
        ids = [i for i, _ in rules.promises_in(page)]
        self.assertEqual(len(ids), len(set(ids)), ids)
        self.assertEqual(sorted(ids), sorted(rules.RULES), page)
        self.assertTrue(all(text for _, text in rules.promises_in(page)))

    def test_require_refuses_an_unknown_promise(self):
        b = self.build(CHECKS)
        self.run_checks(b)
        self.promises(b)
        run = b.verify(self.record_path, "--require", "R-HEADER,R-NOSUCH")
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("no promise R-NOSUCH", run.stdout.strip().splitlines()[-1])
        self.assertEqual(b.verify(self.record_path, "--require", "R-HEADER").returncode, 0)

    def test_what_backs_a_promise_is_the_tables(self):
        # A build that registered header as backing every word too: its
        # record is refused, whatever its entries.
        b = self.build(CHECKS + SWEEP_TESTS, backs={"header": ["R-HEADER", "R-EVERY-WORD"]})
        self.run_checks(b)
        self.promises(b)
        run = b.verify(self.record_path)
        self.assertNotEqual(run.returncode, 0, run.stdout)
        self.assertIn("header backs R-HEADER, R-EVERY-WORD in the record, R-HEADER by the table",
                      run.stdout.strip().splitlines()[-1])
        # A row of the table under another name backs what it names: its
        # entries show the promise, and its failure leaves it not shown.
        table = kinds.table_text() + "again | quick | quick |  |  | each | R-SMALL | checks | ${program} table\n"
        again = kinds.Kinds(table)
        b = self.build(CHECKS + SWEEP_TESTS + ["again"], backs={"again": ["R-SMALL"]})
        self.run_checks(b)
        for i, test in enumerate(SWEEP_TESTS):
            b.quick_entry(test, *echo(sweep_line("to_nearest", i << 28, (i + 1 << 28) - 1)))
        page = rules.promises_in(rules.manual_of(""))
        for verdict, expected in (("passed", "shown"), ("failed", "not-shown")):
            with self.subTest(verdict):
                b.quick_entry("again", *echo(result_line(verdict, classes="every", words=52)))
                self.promises(b)
                predicate = json.loads(read(self.record_path))["predicate"]
                small = {p["id"]: p for p in rules.verdicts_of(predicate, page, again)}["R-SMALL"]
                self.assertEqual(small["verdict"], expected, small)
                self.assertIn("again", small["entries"])


class Report(unittest.TestCase):
    """The report renders the object's instructions from the target's
    objdump, with the coverage file's counts when there is one of the same
    bytes, every text escaped."""

    def test_instructions_and_coverage(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        objdump = os.path.join(tmp.name, "objdump")
        with open(objdump, "w") as f:
            f.write("#!/bin/sh\nprintf '00000000 <lroundf>:\\n   0:\\tcmp\\tr2, #125\\t@ 0x7d\\n"
                    "   2:\\tbls.n\\t3a <lroundf+0x3a>\\n'\n")
        os.chmod(objdump, 0o755)
        b = Build(os.path.join(tmp.name, "b"), ["table"], tools={"readelf": "", "objdump": objdump})
        b.start()
        b.quick_entry("table", *echo(result_line("passed", classes="every", words=52)))
        b.record()
        page = read(os.path.join(b.root, "lroundf.proof.html"))
        self.assertNotIn("<script", page)
        self.assertIn("bls.n\t3a &lt;lroundf+0x3a&gt;", page)
        self.assertIn("No counts", page)
        digest = hashlib.sha256(b"the module's bytes").hexdigest()
        coverage = {"format": 2, "object": "lroundf.o", "sha256": digest, "symbol": "lroundf",
                    "calls": {"small": 6, "adjusted": 8, "integral": 4, "saturated": 10},
                    "instructions": [
                        {"offset": 0, "text": "cmp r2, #125", "padding": False, "executed":
                            {"small": 6, "adjusted": 8, "integral": 4, "saturated": 10},
                         "kind": None, "directions": None, "excused": None, "cycles": {"run": [1]}},
                        {"offset": 2, "text": "bls.n 3a <lroundf+0x3a>", "padding": False, "executed":
                            {"small": 6, "adjusted": 8, "integral": 4, "saturated": 10}, "kind": "branch",
                         "directions": {"taken": 6, "not_taken": 22}, "excused": None,
                         "cycles": {"taken": [2, 3], "not_taken": [1]}}],
                    "figures": {"instructions": 2, "padding": 0, "executed": 2, "directions": 2,
                                "directions_seen": 2, "excused": 0}, "unmet": []}
        os.makedirs(os.path.join(b.proof, "coverage"))

        def report_with(coverage):
            with open(os.path.join(b.proof, "coverage", "lroundf.o.json"), "w") as f:
                json.dump(coverage, f)
            b.record()
            return read(os.path.join(b.root, "lroundf.proof.html"))

        page = report_with(coverage)
        self.assertIn("<td>taken 6, not taken 22</td>", page)
        self.assertIn("8 adjusted", page)
        # Cycles of one execution, by the direction it took, never averaged over both.
        self.assertIn("<td>1</td></tr>", page)
        self.assertIn("<td>taken 2-3, not taken 1</td></tr>", page)
        # objdump's comment is not the coverage's: the two are compared less it.
        self.assertIn("@ 0x7d", page)
        self.assertNotIn("the coverage has", page)
        # Coverage of other bytes is not shown as this object's.
        page = report_with(dict(coverage, sha256="0" * 64))
        self.assertNotIn("taken 6", page)
        self.assertIn("of other bytes", page)


WORDS = 1 << 32

if __name__ == "__main__":
    VERIFY_MAIN = cli.main
    unittest.main(verbosity=2)
