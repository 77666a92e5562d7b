"""The scikit-learn estimator over gepfit's searches."""

import os
import tempfile
import time

import numpy as np
from sklearn.base import BaseEstimator, RegressorMixin
from sklearn.utils.validation import check_is_fitted

from gepfit import _gepfit
from gepfit._parameters import fit_parameters
from gepfit._progress import Progress

def _check_names(names):
    """Feature names by the rule of gepfit's readers of key files."""
    fault, index, _ = _gepfit.check_names([str(name) for name in names])
    if fault == "repeated":
        raise ValueError(f"feature name {names[index]!r} appears twice")
    if fault:
        raise ValueError(f"feature name {names[index]!r} cannot name an input")


def _failure(console):
    """The exception of a run that wrote no key file, with the run's last
    words: MemoryError for the memory check's refusal."""
    lines = [line for line in console.splitlines() if line.strip()]
    why = lines[-1] if lines else "the run failed"
    if why.startswith("Not enough memory") or why == "Out of memory.":
        return MemoryError(why)
    return RuntimeError(why)


class _KeyOnDisk:
    """The key file's bytes in a temporary file, for gepkey's show and
    export, which read a path."""

    def __init__(self, key):
        self.key = key

    def __enter__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="gepfit-")
        path = os.path.join(self.folder.name, "model.key")
        with open(path, "wb") as out:
            out.write(self.key)
        return path

    def __exit__(self, *exc):
        self.folder.cleanup()


def _gepkey(key, command, *args):
    with _KeyOnDisk(key) as path:
        status, out, err = getattr(_gepfit, command)(path, *args)
    if status != 0:
        raise ValueError(err.replace(path, "the key file").strip())
    # The temporary file's name means nothing to the reader.
    return out.replace(path, "model.key")


def _final_formulas(key):
    """The final model over the inputs as `gepkey show` writes it, every
    number in full: the text after 'name = ', and that of the model as
    scored (the same for a classic search, whose show has one line)."""
    lines = _gepkey(key, "show").splitlines()
    for i, line in enumerate(lines):
        if line.startswith("Final model over the inputs"):
            if "too large" in line:
                return line, line
            formula = lines[i + 1].split(" = ", 1)[1]
            formula = formula.split("\t R-square", 1)[0]
            scored = formula
            if i + 2 < len(lines) and lines[i + 2].startswith("As scored: "):
                scored = lines[i + 2].split(" = ", 1)[1]
            return formula, scored
    raise ValueError("the key file holds no model")


def _shown(key, lead):
    """The rest of the line of `gepkey show` that begins with `lead`, or
    None."""
    for line in _gepkey(key, "show").splitlines():
        if line.startswith(lead):
            return line[len(lead):]
    return None


def _with_units(names, units, target_name):
    """The names ["y", x0, ...] as a header with units writes them,
    "F[N]": `units` maps every feature name and the target's name (y's
    own, when y is a named Series, else the one key that names no
    feature) to a unit that UDUNITS-2 reads."""
    if not isinstance(units, dict):
        raise ValueError("units must be a dict of names to units")
    features = names[1:]
    missing = [n for n in features if n not in units]
    if missing:
        raise ValueError(f"units gives no unit for the feature {missing[0]!r}")
    others = [k for k in units if k not in features]
    if target_name is not None and target_name in others:
        target = target_name
    elif len(others) == 1:
        target = others[0]
    else:
        raise ValueError(
            "units must name the target once, beside the features: "
            + ("none does" if not others else "it names " + ", ".join(map(repr, others)))
        )
    extra = [k for k in others if k != target]
    if extra:
        raise ValueError(f"units names {extra[0]!r}, which is no feature")
    return _header([target] + features, [units[n] for n in [target] + features])


def _with_unit_lists(names, X_units, y_units, target_name):
    """The names ["y", x0, ...] with y_units and X_units, a unit for each
    feature in the order of X's columns, written into them."""
    if isinstance(X_units, str) or not isinstance(X_units, (list, tuple)):
        raise ValueError("X_units must be a list of units, one per feature")
    features = names[1:]
    if len(X_units) != len(features):
        raise ValueError(
            f"X_units gives {len(X_units)} units for {len(features)} features"
        )
    target = target_name if isinstance(target_name, str) else names[0]
    return _header([target] + features, [y_units] + list(X_units))


def _header(names, units):
    """Each name with its unit, "F[N]"; a unit must be a string."""
    for name, unit in zip(names, units):
        if not isinstance(unit, str):
            raise ValueError(f"the unit of {name!r} must be a string, got {unit!r}")
    return [f"{n}[{u}]" for n, u in zip(names, units)]


def _front_table(records):
    try:
        import pandas
    except ImportError:
        return records
    return pandas.DataFrame(records, columns=["size", "error", "rsquare", "formula"])


class Regressor(RegressorMixin, BaseEstimator):
    """Symbolic regression by gepfit.

    Every parameter left at None takes gepfit's default for the chosen
    search, as its command line does: population (-p, per island for the
    extended search), generations (-i, of the whole run), genes (--genes),
    islands (--islands), head_length (-h), constants (--constants, per
    gene), functions1 and functions2 (-o and -O, the function symbols),
    target (-e, the R-square target), random_state (-s, the seed: an
    integer), n_jobs (-t, the threads; -1 for every processor; the result
    is the same at any count), passes (-b; None for the extended search's
    no limit),
    tune (--tune), transforms (--transforms: how many of y/m(x), 1/y, y²,
    1/y² and ln|y| are searched beside y, briefly first, until an exact
    law is found) and time
    (--time, seconds of wall-clock time; then the generations are not
    limited unless given, and the result depends on the machine's speed).
    genes, islands, constants, tune, transforms and time belong to the
    extended search alone. units (extended search alone) maps each
    feature's name and the target's (y's own when y is a named Series,
    else the one other key) to its unit in UDUNITS-2's ASCII syntax,
    {"F": "N", "q": "C", "r": "m"}: the search also divides y by the
    inputs' product that has its unit. X_units (a unit for each feature,
    in the order of X's columns) and y_units (the target's) say the same
    without names, in place of units; a fitted or loaded model gives them
    as the dict units_. verbose=1 prints each better model, verbose=2
    also the search's progress once a second.

    After fit: model_ (the final formula over the feature names, every
    number in full; for the extended search its compact law, constants
    folded and like terms combined), scored_model_ (the formula exactly
    as scored, which predict computes), pareto_front_ (size, error = 1 - R-square, R-square
    and formula of each model no other beats in both; a pandas DataFrame
    where pandas is installed), rsquare_, validation_rsquare_ (on few
    rows, every fifth row is left out of the extended search and the
    final model chosen by its R-square on them, then fitted on all rows;
    None when no rows were left out), units_ and dimensional_analysis_
    (the units the model was fitted in and what they say of the law,
    y = m(x) f(groups); None without units), and interrupted_.

    Ctrl-C (KeyboardInterrupt) during fit stops the search at its next
    generation; the best model found is kept, then KeyboardInterrupt is
    raised again, so that a script or a loop of fits stops as gepfit does.
    """

    def __init__(
        self,
        search="extended",
        population=None,
        generations=None,
        genes=None,
        islands=None,
        head_length=None,
        constants=None,
        functions1=None,
        functions2=None,
        target=None,
        random_state=None,
        n_jobs=None,
        passes=None,
        tune=None,
        transforms=None,
        time=None,
        units=None,
        X_units=None,
        y_units=None,
        verbose=0,
    ):
        self.search = search
        self.population = population
        self.generations = generations
        self.genes = genes
        self.islands = islands
        self.head_length = head_length
        self.constants = constants
        self.functions1 = functions1
        self.functions2 = functions2
        self.target = target
        self.random_state = random_state
        self.n_jobs = n_jobs
        self.passes = passes
        self.tune = tune
        self.transforms = transforms
        self.time = time
        self.units = units
        self.X_units = X_units
        self.y_units = y_units
        self.verbose = verbose

    def fit(self, X, y):
        start = time.perf_counter()
        target_name = getattr(y, "name", None)
        X, y = self._validate_data(
            X, y, y_numeric=True, ensure_min_samples=2, dtype=np.float64
        )
        names = self._input_names(X.shape[1])
        names, units = self._names_with_units(names, target_name)
        parameters = fit_parameters(self.get_params(), X.shape[0], X.shape[1])
        columns = np.asfortranarray(X)
        convert_seconds = time.perf_counter() - start
        report = None
        if self.verbose:
            report = Progress(self.verbose, self.generations)
        found = _gepfit.fit(parameters, columns, y, names, units, report)
        self._timing = {
            "convert": convert_seconds + found["copy_seconds"],
            "fit": time.perf_counter() - start,
        }
        self.interrupted_ = found["interrupted"]
        key = found["key"]
        if key is None:
            raise _failure(found["console"])
        has_model = _gepfit.key_info(key)["has_model"]
        if has_model:
            self._keep(key, found["front"])
        if self.interrupted_:
            raise KeyboardInterrupt
        if not has_model:
            raise RuntimeError("the search found no model")
        return self

    def predict(self, X):
        check_is_fitted(self, "model_")
        X = self._validate_data(X, reset=False, dtype=np.float64)
        return _gepfit.predict(self._key, np.asfortranarray(X))

    def save(self, path):
        """Writes the model as gepfit's key file at `path`."""
        check_is_fitted(self, "model_")
        with open(path, "wb") as out:
            out.write(self._key)

    def sympy(self):
        """The final model as a SymPy expression (gepkey's SymPy export)."""
        check_is_fitted(self, "model_")
        namespace = {}
        exec(_gepkey(self._key, "export", "sympy"), namespace)
        return namespace["model"]

    def latex(self):
        """The final model as LaTeX, gepkey's export: comment lines saying
        how gepfit computes its functions, then an aligned block."""
        check_is_fitted(self, "model_")
        return _gepkey(self._key, "export", "latex")

    def _input_names(self, nvars):
        names = getattr(self, "feature_names_in_", None)
        names = [f"x{k}" for k in range(nvars)] if names is None else list(names)
        _check_names(names)
        return ["y"] + names

    def _names_with_units(self, names, target_name):
        """The header's names, with units where the parameters give them
        to the extended search, and whether they do."""
        lists = self.X_units is not None or self.y_units is not None
        if lists and self.units is not None:
            raise ValueError("give units or X_units and y_units, not both")
        if lists and (self.X_units is None or self.y_units is None):
            raise ValueError("X_units and y_units go together")
        if self.search != "extended" or not (lists or self.units is not None):
            return names, False
        if lists:
            return _with_unit_lists(names, self.X_units, self.y_units, target_name), True
        return _with_units(names, self.units, target_name), True

    def _keep(self, key, front):
        """Takes the model from the key file's bytes."""
        info = _gepfit.key_info(key)
        self._key = key
        self.model_, self.scored_model_ = _final_formulas(key)
        self.rsquare_ = info["rsquare"]
        units = info["units"]
        self.units_ = (
            dict(zip([info["target_name"]] + list(info["names"]), units))
            if units else None
        )
        self.dimensional_analysis_ = _shown(key, "Dimensional analysis: ")
        self.validation_rsquare_ = info.get("validation_rsquare")
        if not front:  # the classic search: its final model alone
            front = [(info["size"], 1.0 - info["rsquare"], info["rsquare"], self.model_)]
        self.pareto_front_ = _front_table(
            [dict(zip(("size", "error", "rsquare", "formula"), f)) for f in front]
        )

    # The model travels as the key file's bytes; model_ and scored_model_
    # are read back from them.
    def __getstate__(self):
        state = dict(super().__getstate__())  # a copy: not our own __dict__
        state.pop("model_", None)
        state.pop("scored_model_", None)
        return state

    def __setstate__(self, state):
        super().__setstate__(state)
        if "_key" in state:
            self.model_, self.scored_model_ = _final_formulas(self._key)

    def _more_tags(self):
        return {"requires_y": True}


def _refit_parameters(info):
    """The parameters that give a fit of the key file's settings; a value
    a search records for "no limit" becomes None."""
    extended = info["extended"]
    params = {"search": "extended" if extended else "classic"}
    renamed = {"seed": "random_state"}
    for name in ("seed", "generations", "head_length", "population", "passes", "target"):
        if name in info:
            params[renamed.get(name, name)] = info[name]
    if extended:
        if params.get("generations", 0) < 1:
            params["generations"] = None
        if params.get("passes", 0) < 1:
            params["passes"] = None
        for word in info["search"].split():
            name, _, value = word[2:].partition("=")
            if name in ("genes", "islands", "constants", "tune", "transforms"):
                params[name] = int(value)
            elif name == "time":
                params[name] = float(value)
    if info["units"]:
        params["units"] = dict(zip([info["target_name"]] + list(info["names"]), info["units"]))
    params["functions1"] = info["functions1"]
    params["functions2"] = info["functions2"]
    return params


def load(path):
    """The model of gepfit's key file at `path` (written by save or by the
    gepfit program) as a fitted Regressor."""
    with open(path, "rb") as source:
        key = source.read()
    info = _gepfit.key_info(key)
    if not info["has_model"]:
        raise ValueError(f"{path}: the key file holds no model")
    params = _refit_parameters(info)
    model = Regressor(**params)
    model.n_features_in_ = info["inputs"]
    if info["named"]:
        model.feature_names_in_ = np.asarray(info["names"], dtype=object)
    model.interrupted_ = False
    model._keep(key, [])
    return model
