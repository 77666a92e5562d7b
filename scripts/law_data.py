"""Rows of a law: training rows (with or without noise), new rows from the
same ranges, and rows from ranges stretched beyond the training data."""
import numpy as np

# Rows drawn per try when a condition rejects some of them.
_BATCH = 1000


def stretched(low, high):
    """The range widened by half its width on each side. A range of
    positive values stays positive: its low end is divided by the factor
    its high end grew by."""
    grow = (high - low) / 2
    if low > 0:
        return low * high / (high + grow), high + grow
    return low - grow, high + grow


def _draw(law, ranges, rows, rng, accept):
    """`rows` rows (inputs, target) drawn uniformly from `ranges`, only
    those `accept` keeps and whose target is a finite real number."""
    found_x, found_y, tries = [], [], 0
    while sum(len(y) for y in found_y) < rows:
        tries += 1
        if tries > 1000:
            raise ValueError(f"{law.name}: too few valid rows in its ranges")
        x = np.column_stack([rng.uniform(lo, hi, _BATCH) for lo, hi in ranges])
        with np.errstate(all="ignore"):
            y = np.asarray(law.numpy(*x.T), dtype=float)
            good = np.isfinite(y) & accept(x)
        found_x.append(x[good])
        found_y.append(y[good])
    return np.concatenate(found_x)[:rows], np.concatenate(found_y)[:rows]


def training_rows(law, rows, seed, noise=0.0):
    """Rows from the law's ranges; with `noise`, Gaussian noise of that
    share of the target's standard deviation is added to the target."""
    rng = np.random.default_rng(seed)
    ranges = [(lo, hi) for _, lo, hi in law.inputs]
    x, y = _draw(law, ranges, rows, rng, lambda x: np.ones(len(x), bool))
    if noise > 0:
        y = y + rng.normal(0.0, noise * np.std(y), len(y))
    return x, y


def stretched_rows(law, rows, seed):
    """Rows from the stretched ranges with at least one input outside its
    training range, kept by the law's condition for them if it has one."""
    rng = np.random.default_rng(seed)
    inside = [(lo, hi) for _, lo, hi in law.inputs]
    wide = [stretched(lo, hi) for lo, hi in inside]

    def accept(x):
        lows = np.array([lo for lo, _ in inside])
        highs = np.array([hi for _, hi in inside])
        outside = ((x < lows) | (x > highs)).any(axis=1)
        if law.keep is not None:
            with np.errstate(all="ignore"):
                outside &= np.asarray(law.keep(*x.T), dtype=bool)
        return outside

    return _draw(law, wide, rows, rng, accept)


def write_rows(path, law, x, y, units=None):
    """A data file gepfit reads: a header naming the target and the inputs,
    then one row per line, target first, every number in full. With
    `units` (target first, as law_units.units_of gives them) each name of
    the header carries its unit as name[unit]."""
    names = [law.target] + [n for n, _, _ in law.inputs]
    if units is not None:
        if len(units) != len(names):
            raise ValueError(f"{law.name}: {len(units)} units for "
                             f"{len(names)} columns")
        names = [f"{n}[{u}]" for n, u in zip(names, units)]
    with open(path, "w") as f:
        f.write(",".join(names) + "\n")
        for target, inputs in zip(y, x):
            f.write(",".join(repr(float(v)) for v in [target, *inputs]))
            f.write("\n")
