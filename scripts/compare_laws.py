#!/usr/bin/python3
"""Two builds of gepfit on the same laws, side by side.

Runs scripts/quality_laws.py for each law in turn on build A and then on
build B, so that both see the same load on a shared machine, and prints
per law and in total the runs solved and exact, and the median time.

Usage: scripts/compare_laws.py BUILD_A BUILD_B --laws I.12.1,I.32.5
           [--seconds 20] [--threads 1] [--noise 0] [-- GEPFIT_OPTIONS...]
"""
import argparse
import csv
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def arguments():
    argv = sys.argv[1:]
    options = argv[argv.index("--") + 1:] if "--" in argv else []
    argv = argv[:argv.index("--")] if "--" in argv else argv
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("a")
    parser.add_argument("b")
    parser.add_argument("--laws", required=True)
    parser.add_argument("--seconds", default="20")
    parser.add_argument("--threads", default="1")
    parser.add_argument("--noise", default="0")
    args = parser.parse_args(argv)
    args.options = options
    return args


def run(args, build, law, out):
    """One law on one build; its rows of quality_laws.csv."""
    subprocess.run(
        [sys.executable, os.path.join(HERE, "quality_laws.py"), build,
         "--laws", law, "--seconds", args.seconds, "--threads",
         args.threads, "--noise", args.noise, "--out", out, "--"]
        + args.options, check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(out, "quality_laws.csv")) as f:
        return list(csv.DictReader(f))


def main():
    args = arguments()
    rows = {"a": [], "b": []}
    print("| law | noise | A solved | B solved | A exact | B exact "
          "| A s | B s |")
    print("|---|---:|:-:|:-:|:-:|:-:|---:|---:|")
    with tempfile.TemporaryDirectory() as work:
        for law in [n for n in args.laws.split(",") if n]:
            got = {side: run(args, getattr(args, side), law, work)
                   for side in ("a", "b")}
            for ra, rb in zip(got["a"], got["b"]):
                rows["a"].append(ra)
                rows["b"].append(rb)
                print(f"| {law} | {ra['noise']} | {ra['solved']} "
                      f"| {rb['solved']} | {ra['exact']} | {rb['exact']} "
                      f"| {ra['seconds']} | {rb['seconds']} |", flush=True)
    for side in ("a", "b"):
        r = rows[side]
        solved = sum(x["solved"] == "True" for x in r)
        exact = sum(x["exact"] == "True" for x in r)
        median = statistics.median(float(x["seconds"]) for x in r)
        print(f"{side.upper()}: solved {solved}/{len(r)}, exact "
              f"{exact}/{len(r)}, median {median:.1f} s")


if __name__ == "__main__":
    main()
