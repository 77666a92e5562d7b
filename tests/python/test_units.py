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
    ({**UNITS, "r": 1}, "the unit of 'r' must be a string"),
])
def test_units_that_cannot_be_read_are_refused(units, message):
    X, y = _coulomb(40)
    with pytest.raises(ValueError, match=message):
        gepfit.Regressor(units=units, generations=5).fit(_frame(X), y)


def test_unit_lists_fit_as_the_dict_of_the_same_units():
    X, y = _coulomb(60)
    params = dict(generations=10, population=20, islands=1, random_state=2, n_jobs=1)
    by_name = gepfit.Regressor(units=UNITS, **params).fit(_frame(X), y)
    named_y = pytest.importorskip("pandas").Series(y, name="F")
    by_order = gepfit.Regressor(
        X_units=[UNITS[n] for n in FEATURES], y_units="N", **params
    ).fit(_frame(X), named_y)
    assert by_order.units_ == UNITS
    assert by_order._key == by_name._key
    plain = gepfit.Regressor(X_units=["C", "C", "F/m", "m"], y_units="N", **params)
    assert plain.fit(X, y).units_ == {"y": "N", "x0": "C", "x1": "C", "x2": "F/m", "x3": "m"}


@pytest.mark.parametrize("params, message", [
    (dict(X_units=["C", "C", "F/m"], y_units="N"), "3 units for 4 features"),
    (dict(X_units="C C F/m m", y_units="N"), "X_units must be a list"),
    (dict(X_units=["C", "C", "F/m", "m"]), "go together"),
    (dict(X_units=["C", "C", "F/m", "m"], y_units="N", units=UNITS), "not both"),
    (dict(X_units=["C", "C", "F/m", "m"], y_units="N", search="classic"), "belongs to search='extended'"),
    (dict(units=UNITS, search="classic"), "belongs to search='extended'"),
    (dict(X_units=["C", "C", "F/m", "m"], y_units="degC"), "scale with an offset"),
])
def test_unit_lists_that_do_not_fit_the_data_are_refused(params, message):
    X, y = _coulomb(40)
    with pytest.raises(ValueError, match=message):
        gepfit.Regressor(generations=5, **params).fit(X, y)


def test_without_units_nothing_is_said_of_them():
    X, y = _coulomb(40)
    model = gepfit.Regressor(generations=5, population=20, islands=1).fit(_frame(X), y)
    assert model.units_ is None and model.dimensional_analysis_ is None
