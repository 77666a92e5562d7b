#!/usr/bin/env python3
"""How often a search finds the exact law of well-known problems.

Runs gepfit on noise-free symbolic-regression benchmark problems from the
literature (Nguyen et al.'s set of twelve), each with several seeds, and
prints for each problem the share of runs whose final R-square reaches the
target (0.99999 by default: an exact law scores about 1 - 1e-20, an
approximation rarely passes), the median and longest wall time, and the
share of runs whose model, applied by gepkey to 200 new rows of the same
law, still reaches the target there: a formula that fits the rows it was
given without being the law shows up as solved but not held.

Both searches run side by side: the classic one with its defaults, and
the extended one (--search=extended) with its own.

Usage: scripts/quality.py BUILD_DIR [--seeds N] [--search NAME]
                          [-- GEPFIT_OPTIONS...]
The options after "--" go to every run.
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


SEARCHES = [
    ("classic", []),
    ("extended", ["--search=extended"]),
]


def held_out_rsquare(gepkey, key, held_out):
    """The R-square of the key file's model on the new rows, or 0."""
    done = subprocess.run([gepkey, "predict", key, held_out, "--score"],
                          capture_output=True, text=True, check=False)
    found = re.search(r"R-square = ([-0-9.naif]+)", done.stdout)
    try:
        return float(found.group(1)) if found else 0.0
    except ValueError:
        return 0.0


def run_problem(build, data, held_out, seeds, options, work):
    """(solved, seconds, held) of each seed's run."""
    runs = []
    key = os.path.join(work, "model.key")
    for seed in range(1, seeds + 1):
        if os.path.exists(key):
            os.remove(key)
        start = time.monotonic()
        done = subprocess.run(
            [os.path.join(build, "gepfit"), data, key, f"-e{TARGET}",
             f"-s{seed}"] + options,
            capture_output=True, text=True, check=False)
        seconds = time.monotonic() - start
        ok = solved(done.stdout)
        held = ok and held_out_rsquare(os.path.join(build, "gepkey"), key,
                                       held_out) >= TARGET
        runs.append((ok, seconds, held))
    return runs


def summary(runs):
    count = sum(1 for ok, _, _ in runs if ok)
    held = sum(1 for _, _, h in runs if h)
    seconds = [s for _, s, _ in runs]
    return (f"{count:>3}/{len(runs):<3} {statistics.median(seconds):>8.2f} "
            f"{max(seconds):>7.2f} {held:>4}/{len(runs):<3}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--search", choices=[n for n, _ in SEARCHES],
                        action="append",
                        help="only this search (may be repeated)")
    # Everything after "--" goes to gepfit as it is.
    argv = sys.argv[1:]
    options = argv[argv.index("--") + 1:] if "--" in argv else []
    argv = argv[:argv.index("--")] if "--" in argv else argv
    args = parser.parse_args(argv)
    args.options = options
    searches = [(n, o) for n, o in SEARCHES
                if not args.search or n in args.search]
    every = {name: [] for name, _ in searches}
    header = f"{'problem':<10}"
    for name, _ in searches:
        header += (f" | {name + ' solved':>15} {'median s':>8} {'max s':>7}"
                   f" {'held':>8}")
    print(header)
    with tempfile.TemporaryDirectory() as work:
        for number, (name, inputs, law, bounds, rows) in enumerate(PROBLEMS):
            data = os.path.join(work, name + ".csv")
            write_problem(data, inputs, law, bounds, rows, 1000 + number)
            held_out = os.path.join(work, name + "-new.csv")
            write_problem(held_out, inputs, law, bounds, 200, 5000 + number)
            line = f"{name:<10}"
            for search, options in searches:
                runs = run_problem(args.build, data, held_out, args.seeds,
                                   options + args.options, work)
                every[search] += runs
                line += f" | {'':>8}{summary(runs)}"
            print(line, flush=True)
    line = f"{'all':<10}"
    for search, _ in searches:
        line += f" | {'':>8}{summary(every[search])}"
    print(line)


if __name__ == "__main__":
    sys.exit(main())
