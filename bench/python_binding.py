"""How much of a Python fit the binding takes: the checks and the copy of
the data into the engine's columns, against the whole fit, on 10^5 rows of
5 inputs. Run with PYTHONPATH=build/python /usr/bin/python3."""

import time

import numpy as np

import gepfit

rng = np.random.default_rng(1)
X = rng.uniform(-2, 2, size=(100_000, 5))
y = X[:, 0] * X[:, 1] + np.sin(X[:, 2]) - X[:, 3] / 3
for search, options in (("extended", dict(generations=5)), ("classic", dict(generations=300))):
    model = gepfit.Regressor(search=search, seed=1, threads=2, **options)
    model.fit(X, y)
    convert, fit = model._timing["convert"], model._timing["fit"]
    start = time.perf_counter()
    model.predict(X)
    predict = time.perf_counter() - start
    print(
        f"{search}: fit {fit:.2f} s, of which checks and copy {convert * 1000:.1f} ms "
        f"({100 * convert / fit:.2f} %); predict {predict * 1000:.1f} ms; "
        f"R-square {model.score(X, y):.6f}"
    )
