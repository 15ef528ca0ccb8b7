# SPDX-License-Identifier: MIT
"""The one judge of what words intervals cover: a class's words, intervals merged, what they
leave out."""
WORDS = 1 << 32


def class_words(target, klass):
    """The words of a class as intervals, both signs: from the word of |x|
    it begins at to the next class's, as the record's target gives them;
    None where it names no such class, or where the classes do not begin at
    0 and follow each other up the magnitudes (a class of no word would be
    shown by no sweep)."""
    try:
        begins = [(c["name"], int(c["from"], 16)) for c in target.get("classes") or []]
    except (TypeError, KeyError, ValueError):
        return None
    froms = [first for _, first in begins]
    if not froms or froms[0] != 0 or any(b <= a for a, b in zip(froms, froms[1:])) or froms[-1] >= WORDS // 2:
        return None
    for i, (name, first) in enumerate(begins):
        if name == klass:
            last = begins[i + 1][1] - 1 if i + 1 < len(begins) else WORDS // 2 - 1
            return [(sign << 31 | first, sign << 31 | last) for sign in (0, 1)]
    return None


def no_class(klass):
    """Why a rule has no words of the class (class_words gave None)."""
    return f"the record's target names no {klass} class, or its classes do not follow each other up from 0"


def merged(spans):
    """The intervals as few as they make, in order, each [first, last]."""
    out = []
    for first, last in sorted(spans):
        if out and first <= out[-1][1] + 1:
            out[-1][1] = max(out[-1][1], last)
        else:
            out.append([first, last])
    return out


def uncovered(needed, spans):
    """The parts of the intervals `needed` that `spans` leave out."""
    left = []
    cover = merged(spans)
    for first, last in needed:
        at = first
        for a, b in cover:
            if b < at or a > last:
                continue
            if a > at:
                left.append((at, a - 1))
            at = max(at, b + 1)
            if at > last:
                break
        if at <= last:
            left.append((at, last))
    return left


def intersect(spans, others):
    return [(max(a, c), min(b, d)) for a, b in spans for c, d in others if max(a, c) <= min(b, d)]
