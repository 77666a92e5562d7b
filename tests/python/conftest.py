"""Shared data and settings for the Python package's tests."""

import os

import numpy as np
import pytest

# Small searches: a few seconds for the whole module on one thread.
FAST = dict(generations=20, population=30, islands=2, n_jobs=1)


@pytest.fixture
def law():
    """A noise-free law of three inputs: y = x0 * x1 + sin(x2)."""
    rng = np.random.default_rng(7)
    X = rng.uniform(-2, 2, size=(200, 3))
    return X, X[:, 0] * X[:, 1] + np.sin(X[:, 2])


@pytest.fixture
def programs():
    """The built gepfit and gepkey programs, from CTest's environment."""
    gepfit_bin = os.environ.get("GEPFIT_BIN")
    gepkey_bin = os.environ.get("GEPKEY_BIN")
    if not gepfit_bin or not gepkey_bin:
        pytest.fail("GEPFIT_BIN and GEPKEY_BIN must name the built programs")
    return gepfit_bin, gepkey_bin


def write_csv(path, X, y, names):
    """A data file gepfit reads back to the same doubles: repr round-trips."""
    with open(path, "w") as out:
        out.write(",".join(names) + "\n")
        for row, target in zip(X, y):
            out.write(",".join(repr(float(v)) for v in (target, *row)) + "\n")


# A Regressor parameter -> gepfit's option that gives it.
_OPTIONS = {
    "population": "-p", "generations": "-i", "head_length": "-h",
    "random_state": "-s", "n_jobs": "-t", "passes": "-b", "target": "-e",
    "functions1": "-o", "functions2": "-O", "genes": "--genes=",
    "islands": "--islands=", "constants": "--constants=", "tune": "--tune=",
    "transforms": "--transforms=", "time": "--time=",
}


def command_line(params, nrows, nvars):
    """gepfit's options for a Regressor's parameters on data of `nrows`
    rows and `nvars` inputs, which a fit uses whole (-v, -n)."""
    words = ["--search=extended"] if params.get("search", "extended") == "extended" else []
    for name, value in params.items():
        if name in _OPTIONS and value is not None:
            text = repr(float(value)) if isinstance(value, float) else str(value)
            words.append(_OPTIONS[name] + text)
    return words + [f"-v{nvars}", f"-n{nrows}"]
