#!/usr/bin/python3
"""How well the extended search predicts rows it never saw, on real data.

Small real data sets that R ships (its `datasets` package, from Debian's
r-base-core, written out by Rscript) are each split 75/25 at random
several times. On every split gepfit's extended search runs at its
defaults on the training rows, and its key file predicts the test rows
(gepkey predict); scikit-learn's LinearRegression, GradientBoosting and
RandomForest are fitted on the same rows. The table gives, per data set,
the median test R-square of each, gepfit's worst split, its formula's
size and its time; then how often gepfit beats the linear model, comes
within 0.02 of the best peer, and whether any split blew up (R² < -1).

Usage: scripts/quality_real.py BUILD_DIR [--splits 3] [--threads 1]
           [--sets trees,swiss] [-- GEPFIT_OPTIONS...]
Runs with Debian's /usr/bin/python3 (python3-numpy, python3-sklearn).
"""
import argparse
import csv
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
from sklearn.ensemble import GradientBoostingRegressor, RandomForestRegressor
from sklearn.linear_model import LinearRegression

# name: (R expression of the data frame, target, inputs); the inputs are
# the numeric columns that say something of the target.
SETS = {
    "swiss": ("swiss", "Fertility",
              ["Agriculture", "Examination", "Education", "Catholic",
               "Infant.Mortality"]),
    "LifeCycleSavings": ("LifeCycleSavings", "sr",
                         ["pop15", "pop75", "dpi", "ddpi"]),
    "attitude": ("attitude", "rating",
                 ["complaints", "privileges", "learning", "raises",
                  "critical", "advance"]),
    "trees": ("trees", "Volume", ["Girth", "Height"]),
    "airquality": ("na.omit(airquality)", "Ozone",
                   ["Solar.R", "Wind", "Temp"]),
    "mtcars": ("mtcars", "mpg", ["cyl", "disp", "hp", "drat", "wt", "qsec"]),
    "rock": ("rock", "perm", ["area", "peri", "shape"]),
    "USJudgeRatings": ("USJudgeRatings", "RTEN",
                       ["CONT", "INTG", "DMNR", "DILG", "CFMG", "DECI",
                        "PREP", "FAMI", "ORAL", "WRIT", "PHYS"]),
    "stackloss": ("stackloss", "stack.loss",
                  ["Air.Flow", "Water.Temp", "Acid.Conc."]),
    "cars": ("cars", "dist", ["speed"]),
    "faithful": ("faithful", "waiting", ["eruptions"]),
    "quakes": ("quakes", "mag", ["lat", "long", "depth", "stations"]),
    "longley": ("longley", "Employed",
                ["GNP.deflator", "GNP", "Unemployed", "Armed.Forces",
                 "Population", "Year"]),
    "pressure": ("pressure", "pressure", ["temperature"]),
    "Puromycin": ("Puromycin", "rate", ["conc"]),
    "women": ("women", "weight", ["height"]),
}
BLOWUP = -1.0
NEAR_BEST = 0.02


def arguments():
    argv = sys.argv[1:]
    options = argv[argv.index("--") + 1:] if "--" in argv else []
    argv = argv[:argv.index("--")] if "--" in argv else argv
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the folder with gepfit and gepkey")
    parser.add_argument("--splits", type=int, default=3)
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--sets", default="", help="comma-separated names")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args(argv)
    args.options = options
    return args


def r_table(expression, target, inputs):
    """The data set's target and inputs, as R holds them."""
    wanted = ", ".join('"' + c + '"' for c in [target] + inputs)
    script = (f"d <- {expression}; "
              f"write.csv(d[, c({wanted})], stdout(), row.names = FALSE)")
    text = subprocess.run(["Rscript", "-e", script], check=True,
                          capture_output=True, text=True).stdout
    rows = list(csv.reader(text.splitlines()))
    return np.array([[float(v) for v in row] for row in rows[1:]])


def write_csv(path, data, names):
    with open(path, "w") as out:
        out.write(",".join(names) + "\n")
        for row in data:
            out.write(",".join(repr(float(v)) for v in row) + "\n")


def r_square(y, predicted):
    y = np.asarray(y, float)
    predicted = np.asarray(predicted, float)
    if not np.all(np.isfinite(predicted)):
        return float("-inf")
    residual = np.sum((y - predicted) ** 2)
    total = np.sum((y - y.mean()) ** 2)
    return 1.0 - residual / total


def run_gepfit(build, train, test, names, threads, options, folder):
    train_csv = os.path.join(folder, "train.csv")
    test_csv = os.path.join(folder, "test.csv")
    key = os.path.join(folder, "model.key")
    # Plain names: the inputs as x1, x2, ...; the header only labels them.
    plain = ["y"] + [f"x{k + 1}" for k in range(len(names) - 1)]
    write_csv(train_csv, train, plain)
    write_csv(test_csv, test, plain)
    if os.path.exists(key):
        os.remove(key)
    start = time.monotonic()
    run = subprocess.run(
        [os.path.join(build, "gepfit"), "--search=extended", f"-t{threads}",
         "--no-progress", *options, train_csv, key],
        capture_output=True, text=True, stdin=subprocess.DEVNULL)
    seconds = time.monotonic() - start
    size = re.search(r"^Final model: R-square = \S+, size (\d+)", run.stdout,
                     re.M)
    if run.returncode != 0 or not os.path.exists(key):
        return float("nan"), 0, seconds
    predicted = subprocess.run(
        [os.path.join(build, "gepkey"), "predict", key, test_csv],
        capture_output=True, text=True, check=True).stdout.split()
    values = [float(v) for v in predicted]
    return r_square(test[:, 0], values), int(size.group(1)) if size else 0, \
        seconds


def peers(train, test):
    X, y = train[:, 1:], train[:, 0]
    out = {}
    for name, model in (
            ("linear", LinearRegression()),
            ("boosting", GradientBoostingRegressor(random_state=0)),
            ("forest", RandomForestRegressor(random_state=0))):
        model.fit(X, y)
        out[name] = r_square(test[:, 0], model.predict(test[:, 1:]))
    return out


def main():
    args = arguments()
    chosen = [s for s in args.sets.split(",") if s] or list(SETS)
    rng = np.random.default_rng(args.seed)
    results = []
    with tempfile.TemporaryDirectory() as folder:
        for name in chosen:
            expression, target, inputs = SETS[name]
            data = r_table(expression, target, inputs)
            runs = []
            for split in range(args.splits):
                order = rng.permutation(len(data))
                cut = int(round(0.75 * len(data)))
                train, test = data[order[:cut]], data[order[cut:]]
                r2, size, seconds = run_gepfit(
                    args.build, train, test, [target] + inputs, args.threads,
                    args.options, folder)
                runs.append(dict(gepfit=r2, size=size, seconds=seconds,
                                 **peers(train, test)))
            results.append((name, len(data), runs))
            report_line(name, len(data), runs)
    summary(results)


def median(runs, key):
    return statistics.median(r[key] for r in runs)


HEADER = ("| data set | rows | gepfit | worst | linear | boosting | forest "
          "| size | s |")


def report_line(name, rows, runs, printed=[False]):
    if not printed[0]:
        print(HEADER)
        print("|" + "---|" * 9)
        printed[0] = True
    print(f"| {name} | {rows} | {median(runs, 'gepfit'):.3f} | "
          f"{min(r['gepfit'] for r in runs):.3f} | "
          f"{median(runs, 'linear'):.3f} | {median(runs, 'boosting'):.3f} | "
          f"{median(runs, 'forest'):.3f} | {median(runs, 'size'):.0f} | "
          f"{median(runs, 'seconds'):.1f} |", flush=True)


def summary(results):
    n = len(results)
    above_linear = sum(median(r, "gepfit") > median(r, "linear")
                       for _, _, r in results)
    near_best = sum(
        median(r, "gepfit") >= max(median(r, p) for p in
                                   ("linear", "boosting", "forest"))
        - NEAR_BEST for _, _, r in results)
    blowups = sum(run["gepfit"] < BLOWUP for _, _, r in results for run in r)
    print()
    print(f"Median test R-square above linear regression's: "
          f"{above_linear}/{n}")
    print(f"Within {NEAR_BEST} of the best of the three peers: "
          f"{near_best}/{n}")
    print(f"Splits below R-square {BLOWUP:g}: {blowups}")


if __name__ == "__main__":
    main()
