"""Column names that are no plain identifiers survive the round trip: the
program's key file loads, a fitted model saves and loads, and both write
such names quoted; names no reader of a key file takes are refused."""

import subprocess

import numpy as np
import pytest

import gepfit
from conftest import FAST, write_csv

ODD = ["a+b", "T(K)", "d"]


def quoted(name):
    """A name as the consoles write one that is no plain identifier."""
    return '"' + name.replace("\\", "\\\\").replace('"', '\\"') + '"'


def test_a_key_file_of_the_program_with_odd_names_loads(law, programs, tmp_path):
    gepfit_bin, gepkey_bin = programs
    X, y = law
    data = tmp_path / "data.csv"
    write_csv(data, X, y, ["y", *ODD])
    key = tmp_path / "program.key"
    run = subprocess.run(
        [gepfit_bin, "--search=extended", "-i50", "-t1", str(data), str(key)],
        capture_output=True, text=True, check=True,
    )
    model = gepfit.load(key)
    assert list(model.feature_names_in_) == ODD
    # The law as the console printed it, quoted names and all.
    assert f"\n  {model.model_}\n" in run.stdout
    assert '"a+b"' in model.model_
    shown = subprocess.run(
        [gepkey_bin, "show", str(key)], capture_output=True, text=True, check=True
    ).stdout
    assert 'Inputs: "a+b" "T(K)" d\n' in shown
    # The output is not named like the input d.
    assert f"\nd1 = {model.model_}\t" in shown
    assert np.all(np.isfinite(model.predict(X)))


def test_a_fit_over_odd_feature_names_saves_and_loads(law, programs, tmp_path):
    pandas = pytest.importorskip("pandas")
    _, gepkey_bin = programs
    X, y = law
    names = ["x 0", "v[m/s]", 'say "hi"']
    frame = pandas.DataFrame(X, columns=names)
    model = gepfit.Regressor(random_state=1, **FAST).fit(frame, y)
    path = tmp_path / "model.key"
    model.save(path)
    loaded = gepfit.load(path)
    assert list(loaded.feature_names_in_) == names
    assert loaded.model_ == model.model_
    assert np.array_equal(loaded.predict(frame), model.predict(frame))
    # Every name in the law stands quoted.
    rest = model.model_
    for name in names:
        rest = rest.replace(quoted(name), "")
    assert rest != model.model_
    assert not any(name in rest for name in names), model.model_
    shown = subprocess.run(
        [gepkey_bin, "show", str(path)], capture_output=True, text=True, check=True
    ).stdout
    assert 'Inputs: "x 0" "v[m/s]" "say \\"hi\\""\n' in shown
    assert loaded.sympy() is not None


@pytest.mark.parametrize(
    "names, words",
    [
        (["x", "x"], "'x' appears twice"),
        (["x", "y\x1b[31m"], "cannot name an input"),
        (["x", ""], "cannot name an input"),
    ],
)
def test_names_no_key_file_reader_takes_are_refused(names, words):
    pandas = pytest.importorskip("pandas")
    frame = pandas.DataFrame(np.arange(20.0).reshape(10, 2), columns=names)
    with pytest.raises(ValueError, match=words):
        gepfit.Regressor(**FAST).fit(frame, np.arange(10.0) ** 2)
