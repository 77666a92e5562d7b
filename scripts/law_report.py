"""The laws benchmark's results: a Markdown table, totals, CSV and JSON."""
import csv
import json

COLUMNS = ["law", "noise", "seed", "r2_new", "r2_stretched", "exact",
           "solved", "held", "printed", "seconds", "status", "model"]


def _r2(value):
    # Six decimals hide the difference between 0.999996 and 1 - 1e-20.
    if value == float("-inf"):
        return "failed"
    if value == 1:
        return "1"
    return f"{value:.6f}" if value < 0.999999 else f"1 - {1 - value:.0e}"


def _yes(value):
    return "yes" if value else "no"


def table_header():
    return ("| law | noise | seed | R² new rows | R² stretched | exact | "
            "time s |\n|---|---:|---:|---:|---:|:-:|---:|")


def table_row(row):
    return (f"| {row['law']} | {row['noise'] * 100:g} % | {row['seed']} | "
            f"{_r2(row['r2_new'])} | {_r2(row['r2_stretched'])} | "
            f"{_yes(row['exact'])} | {row['seconds']:.1f} |")


# The printed law and gepkey's predictions agree to this, relative.
PRINTED_AGREES = 1e-12


def _agrees(row):
    return row.get("printed") is not None and row["printed"] <= PRINTED_AGREES


def _largest_gap(rows):
    gaps = [r["printed"] for r in rows if r.get("printed") is not None]
    return f"{max(gaps):.1e}" if gaps else "-"


def totals(rows, median):
    """One line per noise level: solved, exact, held, median and longest
    time."""
    lines = ["| noise | solved | exact | held on stretched | printed law "
             "= key | largest gap | median s | longest s |",
             "|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for noise in sorted({r["noise"] for r in rows}):
        some = [r for r in rows if r["noise"] == noise]
        count = len(some)
        seconds = [r["seconds"] for r in some]
        lines.append(
            f"| {noise * 100:g} % "
            f"| {sum(r['solved'] for r in some)}/{count} "
            f"| {sum(r['exact'] for r in some)}/{count} "
            f"| {sum(r['held'] for r in some)}/{count} "
            f"| {sum(_agrees(r) for r in some)}/{count} "
            f"| {_largest_gap(some)} "
            f"| {median(seconds):.1f} | {max(seconds):.1f} |")
    return "\n".join(lines)


def write_files(rows, stem):
    """stem.csv and stem.json, one record per run."""
    with open(stem + ".csv", "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=COLUMNS)
        writer.writeheader()
        for row in rows:
            writer.writerow({k: row.get(k, "") for k in COLUMNS})
    with open(stem + ".json", "w") as f:
        # -inf (a failed model) is not JSON: it is written as null.
        clean = [{k: (None if row.get(k) == float("-inf") else row.get(k))
                  for k in COLUMNS} for row in rows]
        json.dump(clean, f, indent=1)
        f.write("\n")
