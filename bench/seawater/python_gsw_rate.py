#!/usr/bin/python3
"""Values per second of python3-gsw's vectorised SP_from_C and rho over the
cast bench_seawater runs (the same 100 000 scans, ten million values), on
one core: the rates the seawater library's practical salinity and density
are measured against."""
import os
import time

os.environ.setdefault("OMP_NUM_THREADS", "1")
import numpy as np
import gsw

LENGTH = 100_000
PASSES = 100
i = np.arange(LENGTH)
fraction = i / LENGTH
c = 4.6 - 1.4 * fraction + 1e-4 * (i % 97)  # S/m
t = 25.0 - 23.0 * fraction
p = 6000.0 * fraction
c, t, p = (np.tile(x, PASSES) for x in (c * 10.0, t, p))  # SP_from_C takes mS/cm
sp = gsw.SP_from_C(c, t, p)
sa = sp * 35.16504 / 35.0


def rate(name, call, repeats=3):
    call()
    best = min(timeit(call) for _ in range(repeats))
    print(f"python3-gsw {name:10s} {c.size / best / 1e6:8.2f} M values/s")


def timeit(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


print(f"python3-gsw {gsw.__version__}, numpy {np.__version__}, {c.size} values")
rate("SP_from_C", lambda: gsw.SP_from_C(c, t, p))
rate("rho", lambda: gsw.rho(sa, t, p))
