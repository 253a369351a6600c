#!/usr/bin/python3
"""Values per second of python3-gsw's SA_from_SP (over the world, and down
one cast at one position), CT_from_t, pt0_from_t and rho over the million points
bench_gsw uses (the same linear congruential sequence), on one core: the
reference rates for the layer's benchmark, which runs this after its own."""
import os
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")
import numpy as np
import gsw

COUNT = 1_000_000
MASK = (1 << 64) - 1
state = 20101


def uniform(low, high, n):
    global state
    out = np.empty(n)
    for i in range(n):
        state = (state * 6364136223846793005 + 1442695040888963407) & MASK
        out[i] = (state >> 11) / 9007199254740992.0
    return out


# Drawn point by point in the benchmark's order: sp, t, p, lon, lat.
raw = uniform(0.0, 1.0, 5 * COUNT).reshape(COUNT, 5)
sp = 30 + 8 * raw[:, 0]
t = -1.5 + 31.5 * raw[:, 1]
p = 6000 * raw[:, 2]
lon = 360 * raw[:, 3]
lat = -80 + 160 * raw[:, 4]
sa = sp * 35.16504 / 35.0
ct = t


def rate(name, call, repeats=5):
    call()
    best = min(timeit(call) for _ in range(repeats))
    print(f"python3-gsw {name:18s} {COUNT / best / 1e6:8.2f} M values/s")


def timeit(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


print(f"python3-gsw {gsw.__version__}, numpy {np.__version__}")
cast_p = 6000.0 * np.arange(COUNT) / COUNT
rate("SA_from_SP", lambda: gsw.SA_from_SP(sp, p, lon, lat))
rate("SA_from_SP_OneCast", lambda: gsw.SA_from_SP(sp, cast_p, 237.67, 47.606))
rate("CT_from_t", lambda: gsw.CT_from_t(sa, t, p))
rate("pt0_from_t", lambda: gsw.pt0_from_t(sa, t, p))
rate("rho", lambda: gsw.rho(sa, ct, p))
