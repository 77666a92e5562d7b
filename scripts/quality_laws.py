#!/usr/bin/python3
"""How well the extended search recovers real physical laws.

For each law of the Feynman benchmark catalogue (scripts/feynman_laws*.py)
and each noise level (none, and Gaussian noise of 1 % of the target's
standard deviation), gepfit's extended search runs on 300 rows under a
time limit. Its model is then scored on 200 new noise-free rows from the
same ranges, on 200 rows from ranges stretched beyond the training data,
and symbolically: whether it is the law itself up to an offset or a scale
once its numbers are rounded (see law_exact.py).

A run counts as solved when its R-square on the new rows reaches 0.99999
(0.999 with noise, 0.99 with noise of 5 % or more), as held when its R-square on the stretched rows
reaches 0.999. The results go to standard output as a Markdown table, and
to BUILD_DIR/quality_laws.csv and .json. With --units the data files'
headers give each variable's unit as name[unit] (see law_units.py).

Usage: scripts/quality_laws.py BUILD_DIR [--laws I.12.1,II.6.15a]
           [--seconds 60] [--seeds 1] [--threads 2] [--units]
           [-- GEPFIT_OPTIONS...]
Runs with Debian's /usr/bin/python3, which has python3-numpy and
python3-sympy (scripts/install-deps.sh quality installs them).
"""
import argparse
import os
import statistics
import sys
import tempfile
import zlib

import numpy as np

import feynman_laws
import law_data
import law_exact
import law_report
import law_runs
import law_text
import law_units

TRAIN_ROWS, NEW_ROWS = 300, 200
# The R-square on new rows that counts as solved, without and with noise,
# and with heavy noise (from HEAVY_NOISE of std(y) on).
SOLVED, NOISY_SOLVED, HEAVY_SOLVED = 0.99999, 0.999, 0.99
HEAVY_NOISE = 0.05
HELD = 0.999
# Below this R-square on new rows a model cannot be its law: no SymPy check.
CHECK_FROM = 0.999


def arguments():
    argv = sys.argv[1:]
    options = argv[argv.index("--") + 1:] if "--" in argv else []
    argv = argv[:argv.index("--")] if "--" in argv else argv
    parser = argparse.ArgumentParser(
        description="Runs the extended search on physical laws.")
    parser.add_argument("build", help="the folder with gepfit and gepkey")
    parser.add_argument("--laws", default="",
                        help="comma-separated law names (default: all)")
    parser.add_argument("--seconds", type=float, default=60,
                        help="time limit of each run [60]")
    parser.add_argument("--seeds", type=int, default=1,
                        help="runs per law and noise level, seeds 1.. [1]")
    parser.add_argument("--threads", type=int, default=2,
                        help="gepfit's -t [2]")
    parser.add_argument("--noise", default="0,0.01",
                        help="noise levels, shares of std(y) [0,0.01]")
    parser.add_argument("--digits", type=int, default=4,
                        help="significant digits kept of each number of "
                        "the model before the symbolic check [4]")
    parser.add_argument("--simplify-seconds", type=float, default=30,
                        help="time limit of each symbolic check [30]")
    parser.add_argument("--units", action="store_true",
                        help="write each variable's unit into the data "
                        "files' headers, as name[unit]")
    parser.add_argument("--out", default=None,
                        help="folder of the CSV and JSON [BUILD_DIR]")
    args = parser.parse_args(argv)
    args.options = options
    args.laws = [n for n in args.laws.replace(" ", ",").split(",") if n]
    args.noise = [float(v) for v in args.noise.split(",") if v]
    return args


def seed_of(law, what):
    """A fixed seed for each law and each of its files."""
    return zlib.crc32(f"{law.name}/{what}".encode())


def prepare(law, noise, work, units=False):
    """Writes the law's files, with its units in their headers if `units`;
    returns their paths and the test targets."""
    stem = os.path.join(work, law.name)
    train = f"{stem}-noise{noise:g}.csv"
    header_units = law_units.units_of(law) if units else None
    x, y = law_data.training_rows(law, TRAIN_ROWS, seed_of(law, noise), noise)
    law_data.write_rows(train, law, x, y, header_units)
    tests = {}
    for kind, draw in (("new", law_data.training_rows),
                       ("stretched", law_data.stretched_rows)):
        path = f"{stem}-{kind}.csv"
        if not os.path.exists(path):
            x, y = draw(law, NEW_ROWS, seed_of(law, kind))
            law_data.write_rows(path, law, x, y, header_units)
            tests[kind] = (path, y)
    return train, tests


def run_one(args, law, noise, seed, train, tests, work, own_limit):
    gepfit = os.path.join(args.build, "gepfit")
    gepkey = os.path.join(args.build, "gepkey")
    key = os.path.join(work, "model.key")
    if os.path.exists(key):
        os.remove(key)
    status, seconds = law_runs.run_gepfit(
        gepfit, ["--search=extended", f"-t{args.threads}", f"-s{seed}"]
        + args.options + [train, key], args.seconds, own_limit,
        os.path.join(work, "gepfit.log"))
    row = {"law": law.name, "noise": noise, "seed": seed, "status": status,
           "seconds": round(seconds, 2), "model": ""}
    for kind, (path, y) in tests.items():
        predicted = (law_runs.predictions(gepkey, key, path)
                     if law_runs.key_exists(key) else None)
        row["r2_" + kind] = law_runs.r_square(y, predicted)
        if kind == "new":
            row["printed"] = printed_gap(work, law, path, predicted)
    exact = False
    if row["r2_new"] >= CHECK_FROM:
        text = law_runs.exported_sympy(gepkey, key)
        if text is not None:
            try:
                exact, model = law_exact.model_is_law(
                    text, law, args.digits, args.simplify_seconds)
                row["model"] = str(model)
            except Exception as failure:  # an export SymPy cannot read
                row["model"] = f"unreadable: {failure}"
    row["exact"] = exact
    row["solved"] = row["r2_new"] >= (
        HEAVY_SOLVED if noise >= HEAVY_NOISE
        else NOISY_SOLVED if noise else SOLVED)
    row["held"] = row["r2_stretched"] >= HELD
    return row


def printed_gap(work, law, path, predicted):
    """How far the law the console printed is from gepkey's predictions on
    the new rows (see law_text.largest_gap); None without both."""
    with open(os.path.join(work, "gepfit.log")) as f:
        text = law_text.printed_law(f.read())
    if text is None or predicted is None:
        return None
    names = [law.target] + [n for n, _, _ in law.inputs]
    data = np.loadtxt(path, delimiter=",", skiprows=1, ndmin=2)
    columns = {name: data[:, k] for k, name in enumerate(names)}
    try:
        values = law_text.evaluate(text, columns, len(data))
    except (ValueError, IndexError):
        return float("inf")  # printed so that it cannot be read back
    return law_text.largest_gap(values, predicted)


def main():
    args = arguments()
    try:
        laws = feynman_laws.find(args.laws)
    except KeyError as failure:
        print(failure.args[0], file=sys.stderr)
        return 2
    own_limit = law_runs.has_time_option(os.path.join(args.build, "gepfit"))
    rows = []
    print(law_report.table_header(), flush=True)
    with tempfile.TemporaryDirectory(prefix="gepfit-laws-") as work:
        for law in laws:
            tests = {}
            for noise in args.noise:
                train, fresh = prepare(law, noise, work, args.units)
                tests.update(fresh)
                for seed in range(1, args.seeds + 1):
                    row = run_one(args, law, noise, seed, train, tests, work,
                                  own_limit)
                    rows.append(row)
                    print(law_report.table_row(row), flush=True)
    print()
    print(law_report.totals(rows, statistics.median))
    out = args.out or args.build
    os.makedirs(out, exist_ok=True)
    law_report.write_files(rows, os.path.join(out, "quality_laws"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
