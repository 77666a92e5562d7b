"""What load() gives fits again, and what the progress shows of limits."""

import io
import subprocess

import numpy as np
import pytest
from sklearn.base import clone

import gepfit
from gepfit._progress import Progress
from conftest import write_csv


@pytest.mark.parametrize(
    "options",
    [
        ["-i40", "-p30", "-b2"],
        ["--search=extended", "-i30", "-p30", "--islands=2", "--transforms=1"],
        # No limit of passes, nor of generations: only the time.
        ["--search=extended", "--time=0.3", "-p30", "--islands=2", "--transforms=1"],
    ],
)
def test_a_loaded_model_fits_again_as_it_was_fitted(law, programs, tmp_path, options):
    gepfit_bin, _ = programs
    X, y = law
    data = tmp_path / "data.csv"
    write_csv(data, X, y, ["y", "x0", "x1", "x2"])
    key = tmp_path / "program.key"
    subprocess.run(
        [gepfit_bin, *options, "-t1", f"-v{X.shape[1]}", f"-n{len(y)}", str(data), str(key)],
        capture_output=True, check=True,
    )
    loaded = gepfit.load(key)
    params = loaded.get_params()
    if "--search=extended" in options:
        assert params["passes"] is None
    if "--time=0.3" in options:
        assert params["generations"] is None and params["time"] == 0.3
    refit = clone(loaded).set_params(n_jobs=1).fit(X, y)
    assert np.all(np.isfinite(refit.predict(X)))
    if "--time=0.3" not in options:
        # Without a time limit the refit is the run again, byte for byte.
        refit.save(tmp_path / "refit.key")
        assert (tmp_path / "refit.key").read_bytes() == key.read_bytes()


@pytest.mark.parametrize("generations, shown", [(None, "generation 140  "), (500, "generation 140/500  ")])
def test_progress_shows_a_limit_only_where_there_is_one(generations, shown):
    out = io.StringIO()
    Progress(2, generations, out)([], True, 140, 0.5, [0.5, 0.4], 1.0)
    assert out.getvalue().startswith(shown), out.getvalue()


def test_n_jobs_minus_one_uses_every_processor(law):
    X, y = law
    one = gepfit.Regressor(generations=20, population=30, islands=2, n_jobs=1).fit(X, y)
    every = gepfit.Regressor(generations=20, population=30, islands=2, n_jobs=-1).fit(X, y)
    assert one._key == every._key
