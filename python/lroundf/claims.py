# SPDX-License-Identifier: MIT
"""What an object's entries in a record claim, worked out from them alone:
its tests' verdicts, each mode's words swept, each sweep held to what it was
registered for; and the run's failures.  A record that claims more than its
entries show is Refused."""
from .ranges import WORDS, class_words, intersect, merged
from .kinds import MODES


class Refused(Exception):
    pass


def sweep_words(target, sweep):
    """(classes, words) that a sweep registered so must claim: every word of
    its range, or the adjusted class's words in it; None where it was
    registered to leave its mode to another object's sweep, or where the
    target's classes cannot count them."""
    mode, scope = sweep.get("mode"), sweep.get("scope") or []
    first, last = int(sweep["first"], 16), int(sweep["last"], 16)
    if "to-nearest" in scope and mode != "to_nearest":
        return None
    if "adjusted" in scope or "directed-adjusted" in scope and mode != "to_nearest":
        adjusted = class_words(target, "adjusted")
        if adjusted is None:
            return None
        return "adjusted", sum(b - a + 1 for a, b in intersect([(first, last)], adjusted))
    return "every", last - first + 1


def check_sweeps(obj, target):
    """Each sweep entry claims the range and the words its test was
    registered with, in its scope: a range widened in the record is refused."""
    sweeps = obj.get("sweeps")
    if not isinstance(sweeps, dict):
        raise Refused(f"the record lists no registered sweeps of {obj.get('name')}")
    for e in obj.get("entries") or []:
        r = e.get("result") or {}
        if not (r.get("first") or r.get("last")):
            continue
        name = e["test"]
        sweep = sweeps.get(name)
        if not isinstance(sweep, dict):
            raise Refused(f"{name} claims words {r.get('first')} to {r.get('last')}, and no sweep of that name "
                          "was registered")
        try:
            claimed = (int(r["first"], 16), int(r["last"], 16))
            registered = (int(sweep["first"], 16), int(sweep["last"], 16))
        except (KeyError, TypeError, ValueError):
            raise Refused(f"{name}: its range, or its registration's, is no pair of words")
        if claimed != registered or r.get("mode") != sweep.get("mode"):
            raise Refused(f"{name} claims {r.get('mode')} words {r['first']} to {r['last']}, and was registered "
                          f"for {sweep.get('mode')} words {sweep['first']} to {sweep['last']}")
        expected = sweep_words(target, sweep)
        if e.get("verdict") not in ("passed", "skipped") or e["verdict"] == "skipped" and r.get("classes") is None:
            continue  # it shows no words
        if expected is None:
            raise Refused(f"{name} claims {r.get('words')} words, and was registered to check none")
        if (r.get("classes"), r.get("words")) != expected:
            raise Refused(f"{name} claims {r.get('words')} words of {r.get('classes')} classes, and its registration "
                          f"(scope {','.join(sweep.get('scope') or []) or 'none'}) checks {expected[1]} words of "
                          f"{expected[0]} classes")


def claims_of(obj, target=None):
    """What an object's entries show, worked out from them alone: the
    verdicts of its tests, and each mode's words swept."""
    if target is not None:
        check_sweeps(obj, target)
    entries = obj.get("entries")
    registered = obj.get("registered")
    if not isinstance(entries, list) or not isinstance(registered, list) or not registered:
        raise Refused("the record lists no registered tests for this object")
    by_name = {}
    for e in entries:
        if not isinstance(e, dict) or "test" not in e or "verdict" not in e:
            raise Refused("an entry lacks its test or its verdict")
        if e["test"] in by_name:
            raise Refused(f"{e['test']} has two entries")
        by_name[e["test"]] = e
    missing = [t for t in registered if t not in by_name]
    if missing:
        raise Refused(f"registered tests with no entry: {', '.join(missing)}")
    unregistered = [t for t in by_name if t not in registered]
    if unregistered:
        raise Refused(f"entries of tests the build did not register: {', '.join(unregistered)}")
    counts = {"passed": [], "failed": [], "skipped": [], "no verdict": [], "not run": [], "of other bytes": []}
    other_bytes = []
    for name in registered:
        e = by_name[name]
        verdict = e["verdict"]
        if verdict is None:
            verdict = "no verdict"
        if verdict not in counts:
            raise Refused(f"{name} has the verdict {verdict!r}, none a record knows")
        linked = (e.get("result") or {}).get("linked")
        if verdict == "passed" and isinstance(linked, list) and obj.get("sha256") not in linked:
            # A user's project that built a module of its own shows nothing of this one.
            verdict = "of other bytes"
        counts[verdict].append(e)
        if verdict != "not run" and e.get("object_sha256") != obj.get("sha256"):
            other_bytes.append(f"{name} ran against {e.get('object_sha256')}")
    sweeps = {}
    for mode in MODES:
        ranges, skipped = [], []
        for e in counts["passed"] + counts["skipped"]:
            r = e.get("result") or {}
            if r.get("mode") != mode:
                continue
            if e["verdict"] == "skipped":
                skipped.append(e)
            # A range of the adjusted class alone that holds none of its
            # words is skipped, and covered all the same.
            if r.get("first") and r.get("last") and (
                    e["verdict"] == "passed" or (r.get("classes") == "adjusted" and r.get("words") == 0)):
                ranges.append((int(r["first"], 16), int(r["last"], 16), r.get("classes"), r.get("words") or 0))
        sweeps[mode] = sweep_claim(ranges, skipped)
    return counts, other_bytes, sweeps


def sweep_claim(ranges, skipped):
    """What a mode's passed ranges show: every word when they cover the 2^32
    over every class, the adjusted class when that is all they took."""
    if not any(r[3] for r in ranges):
        if skipped:
            return 0, "none: skipped, " + (skipped[0].get("reason") or "no reason given")
        return 0, "none: no range of this mode passed in this run"
    covered = merged((first, last) for first, last, _, _ in ranges)
    words = sum(r[3] for r in ranges)
    whole = covered == [[0, WORDS - 1]]
    classes = {r[2] for r in ranges}
    spans = ", ".join(f"0x{a:08x} to 0x{b:08x}" for a, b in covered)
    if whole and classes == {"every"}:
        return words, "every word"
    if whole:
        return words, "every word of the adjusted class"
    return words, f"words {spans} only, not every word" + (
        "" if classes == {"every"} else ", some of them of the adjusted class alone")


def failures_of(predicate):
    """Each test of the run that failed or gave no verdict, and the object it
    speaks of, as the record lists them and as its entries show them."""
    listed = predicate.get("failed")
    if not isinstance(listed, list):
        return ["the record lists no failures, not even none"]
    entries = [(o.get("name"), e) for o in predicate.get("objects") or [] if isinstance(o, dict)
               for e in o.get("entries") or [] if isinstance(e, dict)]
    entries += [(None, e) for e in predicate.get("other_tests") or [] if isinstance(e, dict)]
    found = {(f.get("test"), f.get("object")): f.get("verdict") for f in listed if isinstance(f, dict)}
    found.update({(e.get("test"), key): e.get("verdict") for key, e in entries if e.get("verdict") in ("failed", None)})
    return [f"{test} {'failed' if verdict == 'failed' else 'gave no verdict'} ({'of ' + key if key else 'of no object'})"
            for (test, key), verdict in sorted(found.items(), key=str)]
