#!/usr/bin/env python3
"""A whole classic pass on 10^6 rows of 5 inputs.

Prints the peak resident memory against the data's size in doubles, and the
wall time on one and two threads, with a check that both print the same
text. Usage: bench/large_run.py BUILD_DIR [ROWS]
"""
import math
import os
import random
import re
import sys
import tempfile
import time


def write_data(path, rows):
    rng = random.Random(7)
    with open(path, "w") as f:
        f.write("y,x1,x2,x3,x4,x5\n")
        for _ in range(rows):
            x = [rng.uniform(-2, 2) for _ in range(5)]
            y = x[0] * x[1] + math.sin(x[2]) + 0.1 * rng.gauss(0, 1)
            f.write(",".join(f"{v:.6f}" for v in [y] + x) + "\n")


def run(gepfit, data, rows, threads, work):
    """Wall seconds, peak resident bytes and the text without timing."""
    out_path = os.path.join(work, f"out.{threads}")
    with open(out_path, "w") as out:
        start = time.monotonic()
        pid = os.posix_spawn(
            gepfit,
            [gepfit, data, f"-n{rows}", "-i100", "-b1", "-e1", f"-t{threads}"],
            os.environ,
            file_actions=[(os.POSIX_SPAWN_DUP2, out.fileno(), 1),
                          (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY,
                           0)])
        _, _, usage = os.wait4(pid, 0)
        seconds = time.monotonic() - start
    with open(out_path) as out:
        text = re.sub(r"(Elapsed|CPU time|Wall time|Using) [0-9.]+", "",
                      out.read())
    return seconds, usage.ru_maxrss * 1024, text


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    gepfit = os.path.join(build, "gepfit")
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "large.csv")
        write_data(data, rows)
        doubles = 6 * 8 * rows
        results = {}
        for threads in (1, 2):
            results[threads] = run(gepfit, data, rows, threads, work)
            seconds, peak, _ = results[threads]
            print(f"large pass, {rows} rows x 5 inputs, threads {threads}: "
                  f"wall {seconds:.1f} s, peak {peak / 1e6:.1f} MB = "
                  f"{peak / doubles:.2f} x the data's {doubles / 1e6:.1f} MB "
                  "of doubles")
        same = results[1][2] == results[2][2]
        print("same text on 1 and 2 threads" if same
              else "TEXT DIFFERS between 1 and 2 threads")
        print(f"one thread / two threads: "
              f"{results[1][0] / results[2][0]:.2f}")


if __name__ == "__main__":
    main()
