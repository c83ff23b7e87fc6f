#!/usr/bin/python3
"""Writes the golden vectors of the seeded random generator (tests/VxRandom/golden.txt).

The system's generator follows numpy's Generator(PCG64(seed)) bit for bit, so numpy serves as an
independent oracle. Run it with Debian's python3-numpy:

    /usr/bin/python3 tools/rng/gen_golden.py > tests/VxRandom/golden.txt

The output is plain text, one block per generator:

    gen <seed>               a fresh generator; negative seeds are taken as 64-bit two's complement
    state <w0> <w1> <w2> <w3>  the four 64-bit words of SeedSequence(seed).generate_state(4, uint64)
    W <value>                next raw 64-bit output
    I <low> <high> <0|1> <value>   integers(low, high, endpoint)
    R <hex>                  random(), as float.hex()
    end
"""
import random
import sys

import numpy as np

MASK64 = (1 << 64) - 1

SEEDS = [0, 1, 2, 42, 7000, 5100, 88385, 123456789, (1 << 32) - 1, 1 << 32, 999999999999,
         10**15 - 1, 987654321012345600, (1 << 63) - 1, -1, -2, -12345, -(1 << 63)]

# Ranges the system draws from, and ranges that reach every path of the bounded draw.
RANGES = [
    (0, 10, False), (1, 10, True), (0, 49, False), (0, 43, False), (0, 5, False), (0, 2, False),
    (2, 99, True), (0, 100, False), (6, 20, True), (1, 21, False), (1, 1693, False), (0, 256, False),
    (0, 16, False), (0, 75, False), (0, 95, False), (1, 6, True), (0, 1, False), (5, 5, True),
    (-6, 6, True), (-100, -50, False), (0, 3 << 30, False), (0, (1 << 32) - 1, False),
    (0, 1 << 32, False), (0, (1 << 32) + 1, False), (0, 10**15, False), (0, 999999999999, False),
    (0, 999999999999, True), (0, 3 << 61, False), (-(1 << 63), (1 << 63) - 1, True),
    (-(1 << 62), 1 << 62, False), (0, (1 << 63) - 1, True),
]


def new_generator(seed):
    return np.random.Generator(np.random.PCG64(seed & MASK64))


def block(out, seed, ops):
    out.append(f"gen {seed}")
    words = np.random.SeedSequence(seed & MASK64).generate_state(4, np.uint64)
    out.append("state " + " ".join(str(int(w)) for w in words))
    g = new_generator(seed)
    for op in ops:
        if op[0] == "W":
            out.append(f"W {int(g.bit_generator.random_raw())}")
        elif op[0] == "R":
            out.append(f"R {float(g.random()).hex()}")
        else:
            _, low, high, endpoint = op
            value = int(g.integers(low, high, endpoint=endpoint))
            out.append(f"I {low} {high} {1 if endpoint else 0} {value}")
    out.append("end")


def main():
    pick = random.Random(20240917)
    out = [f"# Golden vectors of the seeded random generator, from numpy {np.__version__}.",
           "# Written by tools/rng/gen_golden.py; do not edit by hand."]
    for seed in SEEDS:
        # The first raw outputs of a fresh generator.
        block(out, seed, [("W",)] * 6)
        # Runs of one range at a time: the 32-bit halves pair up inside a run.
        for low, high, endpoint in (RANGES[0], RANGES[6], RANGES[20], RANGES[24], RANGES[27]):
            block(out, seed, [("I", low, high, endpoint)] * 9)
        # A mixed run: 32-bit draws, 64-bit draws, raw outputs and reals interleaved, so that a kept
        # upper half must survive the wider draws between two 32-bit draws.
        ops = []
        for _ in range(120):
            kind = pick.random()
            if kind < 0.08:
                ops.append(("W",))
            elif kind < 0.15:
                ops.append(("R",))
            else:
                ops.append(("I",) + pick.choice(RANGES))
        block(out, seed, ops)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
