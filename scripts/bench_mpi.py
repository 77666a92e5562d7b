#!/usr/bin/env python3
"""How gepfit-mpi scales: run it on an idle machine with `make bench-mpi`.

1. The extended search with 8 islands, 1 thread a rank, on 1 and on 2
   ranks (and the plain gepfit), repeated with the runs interleaved; the
   searches' own wall times (their console's), their medians and the
   speed-up. All runs must write the same key file.
2. The collective steps' costs at 2 ranks (gepfit-mpi-exchange-bench): the
   all-gather of every rank's news that ends each epoch, a ring's neighbour
   exchange and a one-value all-reduce.
3. From these, the expected efficiency at 64 and 1,024 ranks of one island
   each, with the all-gather the search uses and with a ring (neighbour
   migration plus an all-reduce of the stop flag), by the usual model of a
   collective: latency a * ceil(log2 R) plus b * bytes moved.
"""
import math
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile

BUILD = sys.argv[1] if len(sys.argv) > 1 else "build"
REPEATS = int(os.environ.get("BENCH_REPEATS", "3"))
ISLANDS = 8
GENERATIONS = int(os.environ.get("BENCH_GENERATIONS", "1000"))
ROWS = int(os.environ.get("BENCH_ROWS", "500"))
INTERVAL = 20  # generations between migrations
NEWS_BYTES = 720  # one island's news at the default settings
ENV = dict(os.environ, OMPI_ALLOW_RUN_AS_ROOT="1",
           OMPI_ALLOW_RUN_AS_ROOT_CONFIRM="1")


def write_data(path):
    rng = random.Random(7)
    with open(path, "w") as f:
        f.write("y,x1,x2,x3\n")
        for _ in range(ROWS):
            x = [rng.uniform(-2, 2) for _ in range(3)]
            y = x[0] * x[1] + math.sin(x[2]) + 0.3 * x[2] * x[2]
            f.write("%.6f,%.6f,%.6f,%.6f\n" % (y, *x))


def search(ranks, data, key):
    args = ["--search=extended", "--islands=%d" % ISLANDS, "-i%d" % GENERATIONS,
            "-b1", "-e1", "-t1", "-s3", "--no-progress", data, key]
    if ranks == 0:
        command = [os.path.join(BUILD, "gepfit")] + args
    else:
        command = ["mpirun", "--oversubscribe", "-np", str(ranks),
                   os.path.join(BUILD, "gepfit-mpi")] + args
    out = subprocess.run(command, env=ENV, capture_output=True, text=True,
                         check=True).stdout
    wall = float(re.search(r"Wall time ([0-9.]+) seconds", out).group(1))
    # The generations run: of the limit, a stagnant last pass or the clock.
    found = re.search(r"in (\d+) generations|Quit at generation (\d+)|"
                      r"after (\d+) generations", out)
    generations = int(next(g for g in found.groups() if g))
    with open(key, "rb") as f:
        return wall, generations, f.read()


def main():
    folder = tempfile.mkdtemp()
    data = os.path.join(folder, "data.csv")
    write_data(data)
    names = {0: "gepfit (1 process)", 1: "gepfit-mpi, 1 rank", 2: "gepfit-mpi, 2 ranks"}
    times = {r: [] for r in names}
    keys = set()
    generations = 0
    for _ in range(REPEATS):
        for ranks in names:
            wall, generations, key = search(ranks, data, os.path.join(folder, "k"))
            times[ranks].append(wall)
            keys.add(key)
    print("%d islands of 200, %d rows, %d generations, 1 thread a rank; "
          "medians of %d interleaved runs:" % (ISLANDS, ROWS, generations, REPEATS))
    print("| run | wall s (median) |\n|---|---|")
    for ranks, name in names.items():
        print("| %s | %.2f |" % (name, statistics.median(times[ranks])))
    speedup = statistics.median(times[1]) / statistics.median(times[2])
    print("speed-up of 2 ranks over 1: %.2fx; same key file in every run: %s"
          % (speedup, "yes" if len(keys) == 1 else "NO"))

    bench = subprocess.run(["mpirun", "--oversubscribe", "-np", "2",
                            os.path.join(BUILD, "src", "gepfit-mpi-exchange-bench")],
                           env=ENV, capture_output=True, text=True, check=True).stdout
    cost = {}
    for line in bench.split("\n"):
        if line:
            step, size, us = line.split()
            cost[(step, int(size))] = float(us)
    per_rank = NEWS_BYTES * ISLANDS // 2
    print("\nOne migration (the epoch's all-gather of %d bytes a rank) at 2 ranks: "
          "%.2f us" % (per_rank, cost[("all_gather", per_rank)]))
    print("| step | bytes a rank | us |\n|---|---|---|")
    for (step, size), us in sorted(cost.items()):
        print("| %s | %d | %.2f |" % (step, size, us))

    # The model: latency a per message round, b per byte moved.
    a = cost[("all_gather", 16)]
    b = max(cost[("all_gather", 2880)] - a, 0.0) / (2880 - 16)
    epoch_us = statistics.median(times[1]) * 1e6 / (generations / INTERVAL) / ISLANDS
    print("\nOne island's epoch of %d generations: %.0f us; a = %.2f us, "
          "b = %.4f us/byte" % (INTERVAL, epoch_us, a, b))
    print("| ranks (1 island each) | all-gather us | efficiency | ring us | efficiency |")
    print("|---|---|---|---|---|")
    for ranks in (2, 64, 1024):
        rounds = math.ceil(math.log2(ranks))
        gather = a * rounds + b * NEWS_BYTES * (ranks - 1)
        ring = cost[("ring", 720)] + cost[("all_reduce", 4)] * rounds
        print("| %d | %.1f | %.3f | %.1f | %.3f |" % (
            ranks, gather, epoch_us / (epoch_us + gather), ring,
            epoch_us / (epoch_us + ring)))


if __name__ == "__main__":
    main()
