#!/usr/bin/env python3
"""Generations per second of a default island search, one thread.

For each row count, the data are y = x1 * x2^1.5 + sin(x3) with 1 % noise,
so that no run meets the R-square target and ends early. A run's cost per
generation is the difference of the processor time (user + system, not the
wall clock, which a shared machine stretches) of two runs with the same seed
that differ only in their generation limits, divided by the difference of
the limits: the reading of the file and the first scoring cancel out.

Usage:
  bench/compare_speed.py NEW_BUILD                  the figures of one build
  bench/compare_speed.py BASE_BUILD NEW_BUILD       both, interleaved, ratios
Options: --rows 1000,10000,100000,1000000 --repeats 3
"""
import argparse
import math
import os
import random
import statistics
import sys
import tempfile

# The generation limits of the two runs at each row count: big enough that
# the difference is well above the timer's resolution on the old program,
# small enough that its 10^6 rows take minutes, not hours.
LIMITS = {1000: (20, 120), 10000: (20, 80), 100000: (4, 16),
          1000000: (2, 6)}


def write_data(path, rows):
    rng = random.Random(11)
    with open(path, "w") as f:
        f.write("y,x1,x2,x3\n")
        for _ in range(rows):
            x = [rng.uniform(0.5, 3.0) for _ in range(3)]
            y = x[0] * x[1] ** 1.5 + math.sin(x[2])
            y *= 1.0 + 0.01 * rng.gauss(0.0, 1.0)
            f.write(",".join(f"{v:.9g}" for v in [y] + x) + "\n")


def cpu_seconds(gepfit, data, rows, generations, work):
    """Processor seconds of one run, and its console text."""
    out_path = os.path.join(work, "out.txt")
    args = [gepfit, "--search=extended", f"-i{generations}", "-t1",
            f"-n{rows}", data, os.path.join(work, "out.key")]
    with open(out_path, "w") as out:
        pid = os.posix_spawn(
            gepfit, args, os.environ,
            file_actions=[(os.POSIX_SPAWN_DUP2, out.fileno(), 1),
                          (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY,
                           0)])
        _, status, usage = os.wait4(pid, 0)
    if status != 0:
        sys.exit(f"{gepfit} failed: {args}")
    return usage.ru_utime + usage.ru_stime


def generations_per_second(gepfit, data, rows, work):
    low, high = LIMITS.get(rows, (4, 16))
    t_low = cpu_seconds(gepfit, data, rows, low, work)
    t_high = cpu_seconds(gepfit, data, rows, high, work)
    return (high - low) / max(t_high - t_low, 1e-6)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("builds", nargs="+")
    parser.add_argument("--rows", default="1000,10000,100000,1000000")
    parser.add_argument("--repeats", type=int, default=3)
    a = parser.parse_args()
    programs = [os.path.join(b, "gepfit") for b in a.builds]
    with tempfile.TemporaryDirectory() as work:
        print("island search, one thread, generations per processor second "
              f"(median of {a.repeats})")
        header = "rows".rjust(8) + "".join(
            os.path.basename(os.path.normpath(b)).rjust(16) for b in a.builds)
        print(header + ("   new/base" if len(programs) == 2 else ""))
        for rows in [int(r) for r in a.rows.split(",")]:
            data = os.path.join(work, f"data_{rows}.csv")
            write_data(data, rows)
            rates = [[] for _ in programs]
            for _ in range(a.repeats):
                # Interleaved, so that a change of the machine's load falls
                # on both programs.
                for k, program in enumerate(programs):
                    rates[k].append(
                        generations_per_second(program, data, rows, work))
            medians = [statistics.median(r) for r in rates]
            line = f"{rows:8d}" + "".join(f"{m:16.2f}" for m in medians)
            if len(medians) == 2:
                line += f"   {medians[1] / medians[0]:8.1f}x"
            print(line, flush=True)


if __name__ == "__main__":
    main()
