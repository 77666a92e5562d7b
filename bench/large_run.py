#!/usr/bin/env python3
"""A whole classic pass on 10^6 rows of 5 inputs, then the extended search.

Prints the peak resident memory against the data's size in doubles, and the
wall time on one and two threads, with a check that both print the same
text. Then the extended search on 10^6 rows of 4 inputs at -t2 -i30, at its
defaults and with --transforms=0: the medians of REPEATS runs of each, wall
and processor seconds, and the ratios.
Usage: bench/large_run.py BUILD_DIR [ROWS] [REPEATS]
"""
import math
import os
import random
import re
import statistics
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


def write_law_data(path, rows):
    """A target of one sign, so that every function of it is searched."""
    rng = random.Random(3)
    with open(path, "w") as f:
        f.write("y,a,b,c,d\n")
        for _ in range(rows):
            a, b, c, d = (rng.uniform(1, 3) for _ in range(4))
            y = a * b / (c + d) * (1 + 0.01 * rng.gauss(0, 1))
            f.write(f"{y:.6g},{a:.6g},{b:.6g},{c:.6g},{d:.6g}\n")


def extended_run(gepfit, data, rows, extra, work):
    """Wall and processor seconds of one extended run."""
    with open(os.devnull, "w") as sink:
        start = time.monotonic()
        pid = os.posix_spawn(
            gepfit,
            [gepfit, data, os.path.join(work, "x.key"), "--search=extended",
             f"-n{rows}", "-t2", "-i30"] + extra,
            os.environ,
            file_actions=[(os.POSIX_SPAWN_DUP2, sink.fileno(), 1),
                          (os.POSIX_SPAWN_DUP2, sink.fileno(), 2)])
        _, _, usage = os.wait4(pid, 0)
        return time.monotonic() - start, usage.ru_utime + usage.ru_stime


def extended_table(gepfit, rows, repeats, work):
    data = os.path.join(work, "law.csv")
    write_law_data(data, rows)
    medians = {}
    for name, extra in (("defaults", []), ("--transforms=0",
                                          ["--transforms=0"])):
        runs = [extended_run(gepfit, data, rows, extra, work)
                for _ in range(repeats)]
        wall = statistics.median(r[0] for r in runs)
        cpu = statistics.median(r[1] for r in runs)
        medians[name] = wall
        print(f"extended, {rows} rows x 4 inputs, -t2 -i30, {name}: "
              f"wall {wall:.1f} s, processor {cpu:.1f} s "
              f"({cpu / wall:.2f} x wall), median of {repeats}")
    print(f"defaults / --transforms=0, wall: "
          f"{medians['defaults'] / medians['--transforms=0']:.2f}")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 1000000
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 3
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
        extended_table(gepfit, rows, repeats, work)


if __name__ == "__main__":
    main()
