"""Units given to a fit: the same key file as gepfit's on a header that
writes them, the dimensional analysis read back, and units that cannot be
read refused before any search."""

import subprocess

import numpy as np
import pytest

import gepfit
from conftest import command_line, write_csv

UNITS = {"F": "N", "q1": "C", "q2": "C", "eps": "F/m", "r": "m"}
FEATURES = ["q1", "q2", "eps", "r"]


def _coulomb(rows=150):
    rng = np.random.default_rng(3)
    X = rng.uniform(1.0, 5.0, size=(rows, 4))
    q1, q2, eps, r = X.T
    return X, q1 * q2 / (4 * np.pi * eps * r**2)


def _frame(X):
    pandas = pytest.importorskip("pandas")
    return pandas.DataFrame(X, columns=FEATURES)


def test_units_give_the_programs_key_file_and_its_analysis(programs, tmp_path):
    gepfit_bin, _ = programs
    X, y = _coulomb()
    params = dict(generations=40, population=30, islands=2, random_state=5, n_jobs=1)
    model = gepfit.Regressor(units=UNITS, **params).fit(_frame(X), y)
    model.save(tmp_path / "python.key")
    data = tmp_path / "data.csv"
    write_csv(data, X, y, [f"{n}[{UNITS[n]}]" for n in ["F"] + FEATURES])
    key = tmp_path / "program.key"
    run = subprocess.run(
        [gepfit_bin, *command_line(params, *X.shape), str(data), str(key)],
        capture_output=True, text=True,
    )
    assert run.returncode == 0, run.stdout + run.stderr
    assert "Dimensional analysis: F = q1^2/(eps*r^2) * f(q2/q1)" in run.stdout
    assert (tmp_path / "python.key").read_bytes() == key.read_bytes()
    assert model.units_ == UNITS
    assert model.dimensional_analysis_ == "F = q1^2/(eps*r^2) * f(q2/q1)"
    loaded = gepfit.load(key)
    assert loaded.units == UNITS and loaded.units_ == UNITS
    np.testing.assert_array_equal(loaded.predict(_frame(X)), model.predict(_frame(X)))


@pytest.mark.parametrize("units, message", [
    ({**UNITS, "r": "furlongz"}, "is not a unit UDUNITS-2 knows"),
    ({**UNITS, "r": "degC"}, "scale with an offset"),
    ({k: v for k, v in UNITS.items() if k != "r"}, "no unit for the feature 'r'"),
    ({k: v for k, v in UNITS.items() if k != "F"}, "must name the target"),
    ({**UNITS, "G": "N"}, "must name the target"),
])
def test_units_that_cannot_be_read_are_refused(units, message):
    X, y = _coulomb(40)
    with pytest.raises(ValueError, match=message):
        gepfit.Regressor(units=units, generations=5).fit(_frame(X), y)


def test_without_units_nothing_is_said_of_them():
    X, y = _coulomb(40)
    model = gepfit.Regressor(generations=5, population=20, islands=1).fit(_frame(X), y)
    assert model.units_ is None and model.dimensional_analysis_ is None
