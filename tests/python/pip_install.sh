#!/usr/bin/env bash
# Installs the package with pip, as a user without a package index would,
# into a fresh virtual environment that sees the system's packages (NumPy,
# scikit-learn), then fits, saves and loads a model with the installed
# package from outside the source tree. BUILD_DIR is a configured CMake
# build folder to build the module in.
# Usage: pip_install.sh PYTHON SOURCE_DIR BUILD_DIR
set -euo pipefail
python=$1 source=$2 build=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$python" -m venv --system-site-packages "$work/venv"
GEPFIT_BUILD_DIR=$build "$work/venv/bin/python" -m pip install -q \
  --no-build-isolation --no-index "$source"
cd "$work"
"$work/venv/bin/python" - <<'PY'
import os
import numpy as np
import gepfit
# The venv's copy, not the source tree's nor the build folder's.
assert gepfit.__file__.startswith(os.getcwd()), gepfit.__file__
rng = np.random.default_rng(1)
X = rng.uniform(-2, 2, size=(100, 2))
model = gepfit.Regressor(generations=20, population=30, islands=2, n_jobs=1)
model.fit(X, X[:, 0] * X[:, 1] + 1.0)
model.save("m.key")
assert gepfit.load("m.key").predict(X).shape == (100,)
print("installed and fitted:", gepfit.__file__)
PY
