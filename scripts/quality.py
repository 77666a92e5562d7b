#!/usr/bin/env python3
"""How often a search finds the exact law of well-known problems.

Runs gepfit on noise-free symbolic-regression benchmark problems from the
literature (Nguyen et al.'s set of twelve), each with several seeds, and
prints for each problem the share of runs whose final R-square reaches the
target (0.99999 by default: an exact law scores about 1 - 1e-20, an
approximation rarely passes) and the median wall time.

Usage: scripts/quality.py BUILD_DIR [--seeds N] [-- GEPFIT_OPTIONS...]
The options after "--" go to every run (a search's own options, say).
"""
import argparse
import math
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

# name, inputs, law, sampling range, rows
PROBLEMS = [
    ("nguyen-1", 1, lambda x: x**3 + x**2 + x, (-1, 1), 20),
    ("nguyen-2", 1, lambda x: x**4 + x**3 + x**2 + x, (-1, 1), 20),
    ("nguyen-3", 1, lambda x: x**5 + x**4 + x**3 + x**2 + x, (-1, 1), 20),
    ("nguyen-4", 1, lambda x: x**6 + x**5 + x**4 + x**3 + x**2 + x,
     (-1, 1), 20),
    ("nguyen-5", 1, lambda x: math.sin(x**2) * math.cos(x) - 1, (-1, 1), 20),
    ("nguyen-6", 1, lambda x: math.sin(x) + math.sin(x + x**2), (-1, 1), 20),
    ("nguyen-7", 1, lambda x: math.log(x + 1) + math.log(x**2 + 1), (0, 2),
     20),
    ("nguyen-8", 1, lambda x: math.sqrt(x), (0, 4), 20),
    ("nguyen-9", 2, lambda x, y: math.sin(x) + math.sin(y**2), (-1, 1), 100),
    ("nguyen-10", 2, lambda x, y: 2 * math.sin(x) * math.cos(y), (-1, 1),
     100),
    ("nguyen-11", 2, lambda x, y: x**y, (0, 1), 100),
    ("nguyen-12", 2, lambda x, y: x**4 - x**3 + y**2 / 2 - y, (-1, 1), 100),
]

TARGET = 0.99999


def write_problem(path, inputs, law, bounds, rows, seed):
    rng = random.Random(seed)
    with open(path, "w") as f:
        names = ["x", "y"][:inputs]
        f.write(",".join(["target"] + names) + "\n")
        for _ in range(rows):
            x = [rng.uniform(*bounds) for _ in range(inputs)]
            f.write(",".join(repr(v) for v in [law(*x)] + x) + "\n")


def solved(text):
    """Whether the run's last pass or its screening beat the target."""
    if "R-square target reached" in text:
        return True
    return "can be met by single-variable regression" in text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("options", nargs="*")
    args = parser.parse_args()
    gepfit = os.path.join(args.build, "gepfit")
    total_solved = 0
    total_runs = 0
    times = []
    print(f"{'problem':<10} {'solved':>7} {'median s':>9} {'max s':>7}")
    with tempfile.TemporaryDirectory() as work:
        for number, (name, inputs, law, bounds, rows) in enumerate(PROBLEMS):
            data = os.path.join(work, name + ".csv")
            write_problem(data, inputs, law, bounds, rows, 1000 + number)
            runs = []
            for seed in range(1, args.seeds + 1):
                start = time.monotonic()
                done = subprocess.run(
                    [gepfit, data, f"-e{TARGET}", f"-s{seed}"] + args.options,
                    capture_output=True, text=True, check=False)
                seconds = time.monotonic() - start
                runs.append((solved(done.stdout), seconds))
            count = sum(1 for ok, _ in runs if ok)
            run_times = [s for _, s in runs]
            total_solved += count
            total_runs += len(runs)
            times += run_times
            print(f"{name:<10} {count:>3}/{len(runs):<3} "
                  f"{statistics.median(run_times):>9.2f} "
                  f"{max(run_times):>7.2f}")
    print(f"{'all':<10} {total_solved:>3}/{total_runs:<3} "
          f"{statistics.median(times):>9.2f} {max(times):>7.2f}")


if __name__ == "__main__":
    sys.exit(main())
