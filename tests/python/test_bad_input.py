"""Input a search cannot take gives a Python exception that says why."""

import numpy as np
import pytest

import gepfit
from conftest import FAST

GOOD_X = np.arange(20.0).reshape(10, 2)
GOOD_Y = np.arange(10.0) ** 2


def with_value(value, where=(3, 1)):
    X = GOOD_X.copy()
    X[where] = value
    return X


@pytest.mark.parametrize(
    "X, y, error, words",
    [
        (with_value(np.nan), GOOD_Y, ValueError, "NaN"),
        (with_value(np.inf), GOOD_Y, ValueError, "infinity"),
        (GOOD_X, np.where(GOOD_Y == 4, np.nan, GOOD_Y), ValueError, "NaN"),
        (GOOD_X[:1], GOOD_Y[:1], ValueError, "1 sample"),
        (GOOD_X[:, 0], GOOD_Y, ValueError, "2D array"),
        (GOOD_X, GOOD_Y[:5], ValueError, "inconsistent numbers of samples"),
        (np.array([["a", "b"]] * 10), GOOD_Y, ValueError, "convert string"),
        (np.zeros((10, 31)), GOOD_Y, ValueError, "cannot exceed 30"),
        (GOOD_X, np.full(10, 2.5), ValueError, "same value in every row"),
    ],
)
def test_bad_data(X, y, error, words):
    with pytest.raises(error, match=words):
        gepfit.Regressor(**FAST).fit(X, y)


@pytest.mark.parametrize(
    "params, words",
    [
        (dict(population=1), "Population size"),
        (dict(target=2.0), "R-square threshold"),
        (dict(search="quantum"), "search must be"),
        (dict(search="classic", genes=3), "need --search=extended"),
        (dict(genes=99), "genes"),
        (dict(transforms=6), "transforms"),
        (dict(population=2.5), "integer"),
        (dict(functions1=""), "nonempty"),
        (dict(time=-1.0), "--time"),
        (dict(search="classic", islands=None, time=1.0), "--time needs"),
    ],
)
def test_bad_settings(params, words):
    with pytest.raises((ValueError, TypeError), match=words):
        gepfit.Regressor(**{**FAST, **params}).fit(GOOD_X, GOOD_Y)


def test_predict_refuses_the_wrong_width():
    model = gepfit.Regressor(**FAST).fit(GOOD_X, GOOD_Y)
    with pytest.raises(ValueError, match="features"):
        model.predict(np.zeros((3, 5)))


def test_load_refuses_what_is_no_key_file(tmp_path):
    path = tmp_path / "junk.key"
    path.write_bytes(b"not a key file at all")
    with pytest.raises(ValueError, match="not a key file"):
        gepfit.load(path)
