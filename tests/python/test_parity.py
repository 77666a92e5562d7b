"""A fit and the gepfit program make the same key file, byte for byte, for
the same data, seed and settings: the same steps (screening the inputs one
by one first), through the same application layer."""

import subprocess

import numpy as np
import pytest

import gepfit
from conftest import command_line, write_csv


def _data(case):
    rng = np.random.default_rng(case)
    X = rng.uniform(0.5, 2.0, size=(120, 3))
    a, b, c = X.T
    laws = [
        a * b + np.sin(c),
        # One input alone explains the target: screening ends the run.
        3.0 * b + 1e-7 * a,
        a**2 / b,
        np.exp(-a) * c + rng.normal(scale=0.01, size=len(a)),
        1.0 / (a + b * c),
    ]
    return X, laws[case]


SEARCHES = {
    "extended": dict(generations=30, population=30, islands=2, transforms=1),
    "classic": dict(generations=60, population=40, passes=2),
}


@pytest.mark.parametrize("case", range(5))
@pytest.mark.parametrize("search", ["extended", "classic"])
def test_same_key_bytes_as_gepfit(programs, tmp_path, case, search):
    gepfit_bin, _ = programs
    X, y = _data(case)
    params = dict(search=search, random_state=case + 1, n_jobs=1, **SEARCHES[search])
    model = gepfit.Regressor(**params).fit(X, y)
    model.save(tmp_path / "python.key")

    data = tmp_path / "data.csv"
    write_csv(data, X, y, ["y", "x0", "x1", "x2"])
    key = tmp_path / "program.key"
    run = subprocess.run(
        [gepfit_bin, *command_line(params, *X.shape), str(data), str(key)],
        capture_output=True, text=True,
    )
    assert run.returncode == 0, run.stdout + run.stderr
    assert (tmp_path / "python.key").read_bytes() == key.read_bytes()
