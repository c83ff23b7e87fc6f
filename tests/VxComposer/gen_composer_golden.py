#!/usr/bin/python3
"""Prints the expected values of the composer tests that follow numpy's Generator(PCG64(seed)) draws.

    /usr/bin/python3 tests/VxComposer/gen_composer_golden.py

1. The "Random Offset" variation: for each seed, the pitches of a fixed base note list after the
   variation with MaxDelta 6 (per note a draw integers(0, 100); below 50 a delta
   integers(-MaxDelta, MaxDelta, endpoint=True) and control points at start, start + length // 2 and
   start + length; each note moves by the delta of the first point strictly inside it).
2. The first draw of a composition: the tempo of a style that lists 126, 128, 130 and 132, for seeds.
The output is pasted into VxComposerPasses_test.cpp and VxComposerSongs_test.cpp.
"""
import numpy as np

BASE = [(60, 0, 1000), (64, 0, 2000), (67, 500, 250), (72, 1000, 1), (55, 2000, 0), (62, 2000, 4000),
        (65, 3000, 500), (69, 3500, 1500), (48, 4000, 8000), (71, 6000, 750), (74, 6000, 750), (59, 7999, 3)]
SEEDS = [0, 1, 1821, 424242, 999999999999]


def random_offset(seed, max_delta):
    g = np.random.Generator(np.random.PCG64(seed))
    points = []
    for pitch, tick, length in BASE:
        if g.integers(0, 100) < 50:
            d = int(g.integers(-max_delta, max_delta, endpoint=True))
            points += [(tick, d), (tick + length // 2, d), (tick + length, d)]
    out = []
    for pitch, tick, length in BASE:
        p = pitch
        for t, d in points:
            if tick < t < tick + length:
                p += d
                break
        out.append(min(127, max(0, p)))
    return out


for seed in SEEDS:
    print("{%d, {%s}}," % (seed, ", ".join(str(p) for p in random_offset(seed, 6))))
print()
for seed in [1, 2, 3, 4, 5, 6, 7, 8]:
    g = np.random.Generator(np.random.PCG64(seed))
    print("{%d, %d}," % (seed, [126, 128, 130, 132][int(g.integers(0, 4))]))
