"""What a fit finds and keeps: the law, one result per seed at any thread
count, the same key file as the gepfit program, and gepkey's reading of it."""

import pickle
import subprocess

import numpy as np
import pytest

import gepfit
from conftest import FAST, command_line, write_csv


def test_recovers_a_noise_free_law_on_new_rows(law):
    X, y = law
    model = gepfit.Regressor(random_state=1, n_jobs=1).fit(X, y)
    rng = np.random.default_rng(99)
    X_new = rng.uniform(-2, 2, size=(500, 3))
    y_new = X_new[:, 0] * X_new[:, 1] + np.sin(X_new[:, 2])
    assert model.score(X_new, y_new) >= 0.99999
    assert "sin(x2)" in model.model_


def test_dataframe_columns_name_the_formula(law):
    pandas = pytest.importorskip("pandas")
    X, y = law
    frame = pandas.DataFrame(X, columns=["speed", "mass", "angle"])
    model = gepfit.Regressor(random_state=1, n_jobs=1).fit(frame, y)
    assert list(model.feature_names_in_) == ["speed", "mass", "angle"]
    assert model.n_features_in_ == 3
    assert "sin(angle)" in model.model_
    assert np.array_equal(model.predict(frame), model.predict(frame.to_numpy()))
    assert set(model.pareto_front_.columns) == {"size", "error", "rsquare", "formula"}


@pytest.mark.parametrize("search", ["extended", "classic"])
def test_one_seed_one_model_at_one_and_two_threads(law, search):
    X, y = law
    fits = [
        gepfit.Regressor(search=search, random_state=5, n_jobs=t, generations=60).fit(X, y)
        for t in (1, 2)
    ]
    assert fits[0].model_ == fits[1].model_
    assert fits[0]._key == fits[1]._key


@pytest.mark.parametrize(
    "search, options",
    [
        ("extended", dict(generations=60, population=40, random_state=11)),
        ("classic", dict(generations=200, random_state=11, passes=3)),
        # One input alone beats the target: the screening's model.
        ("classic", dict(generations=50, target=0.5, random_state=2)),
    ],
)
def test_same_key_file_as_the_program(law, programs, tmp_path, search, options):
    gepfit_bin, _ = programs
    X, y = law
    if options.get("target") == 0.5:
        y = 3 * X[:, 1] + 0.01 * X[:, 0]
    model = gepfit.Regressor(search=search, n_jobs=1, **options).fit(X, y)
    model.save(tmp_path / "python.key")

    data = tmp_path / "data.csv"
    write_csv(data, X, y, ["y", "x0", "x1", "x2"])
    words = command_line(model.get_params(), X.shape[0], X.shape[1])
    run = subprocess.run(
        [gepfit_bin, *words, str(data), str(tmp_path / "program.key")],
        capture_output=True, text=True,
    )
    assert run.returncode == 0, run.stdout + run.stderr
    assert (tmp_path / "python.key").read_bytes() == (tmp_path / "program.key").read_bytes()


@pytest.mark.parametrize("search", ["extended", "classic"])
def test_gepkey_reads_a_saved_model_as_predict_computes_it(law, programs, tmp_path, search):
    _, gepkey_bin = programs
    X, y = law
    model = gepfit.Regressor(search=search, random_state=4, n_jobs=1, generations=100).fit(X, y)
    key = tmp_path / "model.key"
    model.save(key)
    data = tmp_path / "rows.csv"
    rng = np.random.default_rng(3)
    X_new = rng.uniform(-3, 3, size=(50, 3))
    write_csv(data, X_new, np.zeros(50), ["y", "x0", "x1", "x2"])
    out = subprocess.run(
        [gepkey_bin, "predict", str(key), str(data)], capture_output=True, text=True, check=True
    ).stdout
    program = np.array([float(v) for v in out.split()])
    assert np.array_equal(program, model.predict(X_new))
    shown = subprocess.run(
        [gepkey_bin, "show", str(key)], capture_output=True, text=True, check=True
    ).stdout
    assert model.model_ in shown


def test_a_key_file_of_the_program_loads(law, programs, tmp_path):
    gepfit_bin, _ = programs
    X, y = law
    data = tmp_path / "data.csv"
    write_csv(data, X, y, ["y", "p", "q", "r"])
    key = tmp_path / "program.key"
    subprocess.run(
        [gepfit_bin, "--search=extended", "-i50", "-t1", "--transforms=2",
         str(data), str(key)],
        capture_output=True, check=True,
    )
    model = gepfit.load(key)
    assert list(model.feature_names_in_) == ["p", "q", "r"]
    assert model.get_params()["search"] == "extended"
    assert model.get_params()["generations"] == 50
    assert model.get_params()["transforms"] == 2
    assert np.all(np.isfinite(model.predict(X)))
    resaved = tmp_path / "resaved.key"
    model.save(resaved)
    assert resaved.read_bytes() == key.read_bytes()


def test_the_law_is_compact_and_computes_the_model(law):
    X, y = law
    model = gepfit.Regressor(random_state=1, n_jobs=1).fit(X, y)
    # The compact law first, the model as scored kept beside it.
    assert model.model_ != model.scored_model_
    assert len(model.model_) <= len(model.scored_model_)
    final = model.pareto_front_[model.pareto_front_["rsquare"] == model.rsquare_]
    assert model.model_ in list(final["formula"])
    # The law's text, read by Python with gepfit's functions, is what
    # predict computes.
    assert "^" not in model.model_ and "/" not in model.model_
    space = {"sin": np.sin, "cos": np.cos, "exp": np.exp, "abs": np.abs,
             "sqrt": lambda v: np.sqrt(np.abs(v)), "log": lambda v: np.log(np.abs(v)),
             "cbrt": np.cbrt, "round": np.round}
    space.update({f"x{k}": X[:, k] for k in range(X.shape[1])})
    law_values = eval(model.model_, space)
    assert np.allclose(law_values, model.predict(X), rtol=1e-12, atol=1e-12)


@pytest.mark.parametrize("search", ["extended", "classic"])
def test_pickle_round_trip(law, search):
    X, y = law
    model = gepfit.Regressor(search=search, random_state=2, n_jobs=1, generations=40).fit(X, y)
    copy = pickle.loads(pickle.dumps(model))
    assert copy.model_ == model.model_
    assert copy.scored_model_ == model.scored_model_
    assert copy.get_params() == model.get_params()
    assert np.array_equal(copy.predict(X), model.predict(X))
    assert model.model_  # pickling leaves the original whole


def test_sympy_and_latex_of_the_law(law):
    sympy = pytest.importorskip("sympy")
    X, y = law
    model = gepfit.Regressor(random_state=1, n_jobs=1).fit(X, y)
    expression = model.sympy()
    x0, x1, x2 = sympy.symbols("x0 x1 x2")
    f = sympy.lambdify((x0, x1, x2), expression, "numpy")
    assert np.allclose(f(X[:, 0], X[:, 1], X[:, 2]), model.predict(X), rtol=1e-12, atol=1e-12)
    assert r"\sin" in model.latex()


def test_a_time_limit_ends_the_fit_with_a_model(law):
    X, y = law
    model = gepfit.Regressor(time=0.5, random_state=3, n_jobs=1).fit(X, y)
    assert model.get_params()["time"] == 0.5
    assert np.isfinite(model.predict(X)).all()


def test_sympy_of_a_constant_model_is_an_expression():
    sympy = pytest.importorskip("sympy")
    rng = np.random.default_rng(1)
    X = rng.uniform(0, 1, size=(2000, 2))
    noise = rng.normal(size=2000)
    model = gepfit.Regressor(**FAST).fit(X, noise)
    # Nothing in the inputs explains the noise: the law is a constant.
    assert "x" not in model.model_, model.model_
    expression = model.sympy()
    assert isinstance(expression, sympy.Expr)
    assert expression.free_symbols == set()
    assert float(expression) == pytest.approx(model.predict(X[:1])[0], rel=1e-12)
