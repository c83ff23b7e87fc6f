#!/usr/bin/env python3
"""Writes difflib_golden.json: sequence pairs with the matching blocks and edit operations that
Python's difflib.SequenceMatcher(None, a, b) gives for them. The engine's sequence matcher must give
the same. Run from any folder: python3 gen_difflib_golden.py"""

import difflib
import json
import os
import random


def case(a, b, note):
    matcher = difflib.SequenceMatcher(None, a, b)
    return {
        "note": note,
        "a": a,
        "b": b,
        "blocks": [list(block) for block in matcher.get_matching_blocks()],
        "opcodes": [list(op) for op in matcher.get_opcodes()],
    }


def main():
    rng = random.Random(20240611)
    cases = []
    # Song forms as the change measure sees them: slot order numbers, -1 for slots made later.
    cases.append(case([], [], "both empty"))
    cases.append(case(["0", "1", "2"], ["0", "1", "2"], "identical"))
    cases.append(case(["0", "1", "2"], ["0", "2", "1"], "last two slots swapped"))
    cases.append(case(["0", "1", "2"], ["0", "1", "2", "-1"], "one new slot appended"))
    cases.append(case(["0", "1", "2", "3"], [], "form emptied"))
    cases.append(case([], ["-1", "-1"], "form filled from nothing"))
    cases.append(case(["0", "1", "1", "2", "3", "3", "4"], ["0", "1", "2", "3", "-1", "4", "4"], "repeats and a new slot"))
    # Ties: equally long runs, earliest in the first sequence wins, then earliest in the second.
    cases.append(case(["x", "y", "a", "b"], ["a", "b", "x", "y"], "two equal runs"))
    cases.append(case(["a", "b", "a", "b"], ["b", "a", "b", "a"], "overlapping ties"))
    # Small random forms over small alphabets.
    for n in range(160):
        alphabet = [str(v) for v in range(-1, rng.randint(1, 7))]
        la = rng.randint(0, 24)
        lb = rng.randint(0, 24)
        a = [rng.choice(alphabet) for _ in range(la)]
        if rng.random() < 0.5 and a:
            # An edited copy: some slots removed, moved, inserted.
            b = list(a)
            for _ in range(rng.randint(1, 4)):
                kind = rng.random()
                if kind < 0.33 and b:
                    del b[rng.randrange(len(b))]
                elif kind < 0.66:
                    b.insert(rng.randint(0, len(b)), rng.choice(alphabet))
                elif len(b) > 1:
                    i = rng.randrange(len(b))
                    b.insert(rng.randint(0, len(b) - 1), b.pop(i))
        else:
            b = [rng.choice(alphabet) for _ in range(lb)]
        cases.append(case(a, b, "random %d" % n))
    # Long second sequences: popular elements (more than len // 100 + 1 occurrences) start no block.
    for n in range(12):
        lb = rng.randint(200, 320)
        common = [str(v) for v in range(3)]
        rare = [str(v) for v in range(100, 100 + lb)]
        b = [rng.choice(common) if rng.random() < 0.6 else rng.choice(rare) for _ in range(lb)]
        a = list(b)
        for _ in range(rng.randint(5, 30)):
            kind = rng.random()
            if kind < 0.4 and a:
                del a[rng.randrange(len(a))]
            elif kind < 0.8:
                a.insert(rng.randint(0, len(a)), rng.choice(common + rare[:10]))
            else:
                i = rng.randrange(len(a))
                a[i] = rng.choice(common)
        if n % 3 == 0:
            a = a[: rng.randint(10, len(a))]
        cases.append(case(a, b, "long %d" % n))
    # Exactly at the threshold: 199 and 200 elements with one element above the popular limit.
    for lb in (199, 200, 201):
        b = ["p" if i % 2 == 0 else "q%d" % i for i in range(lb)]
        a = ["q1", "p", "q3", "x", "p", "p", "q7"]
        cases.append(case(a, b, "threshold %d" % lb))

    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "difflib_golden.json")
    with open(out, "w") as f:
        json.dump(cases, f, separators=(",", ":"))
        f.write("\n")
    print("wrote %d cases to %s" % (len(cases), out))


if __name__ == "__main__":
    main()
