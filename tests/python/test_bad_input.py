"""Input a search cannot take gives a Python exception that says why."""

import re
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
        (np.zeros((10, 31)), GOOD_Y, ValueError, "gepfit takes at most 30"),
        (GOOD_X, np.full(10, 2.5), ValueError, "same value in every row"),
    ],
)
def test_bad_data(X, y, error, words):
    with pytest.raises(error, match=words):
        gepfit.Regressor(**FAST).fit(X, y)


@pytest.mark.parametrize(
    "params, words",
    [
        (dict(population=1), "population must be an integer from 2 to 2147483647, got 1"),
        (dict(population=2.5), "population must be an integer"),
        (dict(population=10**12), "population must be an integer from 2"),
        (dict(generations=0), "generations must be an integer from 1"),
        (dict(passes=0), "passes must be an integer from 1"),
        (dict(head_length=4097), "head_length must be an integer from 1 to 4096"),
        (dict(target=2.0), "target must be a number from 0 to 1"),
        (dict(target="high"), "target must be a number"),
        (dict(random_state=1.5), "random_state must be an integer"),
        (dict(n_jobs=0), "n_jobs must be a nonzero integer"),
        (dict(verbose=3), "verbose must be 0, 1 or 2"),
        (dict(search="quantum"), "search must be 'classic' or 'extended'"),
        (dict(search="classic", genes=3), "genes belongs to search='extended'"),
        (dict(search="classic", islands=None, time=1.0), "time belongs to search='extended'"),
        (dict(genes=99), "genes must be an integer from 1 to 16"),
        (dict(transforms=6), "transforms must be an integer from 0 to 5"),
        (dict(functions1=""), "functions1 must be a string of 1 to 10"),
        # A command-line word inside a value is no option.
        (dict(functions1="AC --checkpoint=x"), "functions1 must be a string"),
        (dict(functions2="+ab"), "functions2 must not hold an input's letter"),
        (dict(time=-1.0), "time must be a number above 0 up to 31536000"),
        (dict(time=31536001), "time must be a number above 0 up to 31536000"),
    ],
)
def test_bad_settings(params, words):
    with pytest.raises(ValueError, match=re.escape(words)):
        gepfit.Regressor(**{**FAST, **params}).fit(GOOD_X, GOOD_Y)


def test_memory_check_explains():
    # The memory check of the command line, before any work.
    model = gepfit.Regressor(population=10**9, genes=16, islands=64, n_jobs=1)
    with pytest.raises(MemoryError, match="Not enough memory for 64 islands"):
        model.fit(GOOD_X, GOOD_Y)


def test_predict_refuses_the_wrong_width():
    model = gepfit.Regressor(**FAST).fit(GOOD_X, GOOD_Y)
    with pytest.raises(ValueError, match="features"):
        model.predict(np.zeros((3, 5)))


def test_load_refuses_what_is_no_key_file(tmp_path):
    path = tmp_path / "junk.key"
    path.write_bytes(b"not a key file at all")
    with pytest.raises(ValueError, match="not a key file"):
        gepfit.load(path)
