"""A Regressor's parameters, checked and typed for the searches.

Every range comes from the tables the command line reads (`_gepfit.limits`),
and every error names the Python parameter."""

import numbers
import os

from gepfit import _gepfit

_INT32 = (-(2**31), 2**31 - 1)
_EXTENDED_ONLY = (
    "genes", "islands", "constants", "tune", "transforms", "time", "units", "X_units", "y_units"
)


def _whole(params, name, low, high):
    """The parameter `name` as an int in [low, high], or None."""
    value = params[name]
    if value is None:
        return None
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise ValueError(
            f"{name} must be an integer from {low} to {high} or None, got {value!r}"
        )
    value = int(value)
    if not low <= value <= high:
        raise ValueError(f"{name} must be an integer from {low} to {high}, got {value}")
    return value


def _real(params, name, low, high, low_open=False):
    """The parameter `name` as a float in [low, high] ((low, high] when
    low_open), or None."""
    value = params[name]
    if value is None:
        return None
    where = f"{'above' if low_open else 'from'} {low:.15g} {'up ' if low_open else ''}to {high:.15g}"
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise ValueError(f"{name} must be a number {where} or None, got {value!r}")
    value = float(value)
    above = value > low if low_open else value >= low
    if not (above and value <= high):  # a NaN fails too
        raise ValueError(f"{name} must be a number {where}, got {value!r}")
    return value


def _symbols(params, name, most):
    value = params[name]
    if value is None:
        return None
    if not isinstance(value, str) or not 1 <= len(value) <= most or " " in value:
        raise ValueError(
            f"{name} must be a string of 1 to {most} function symbols without "
            f"spaces, got {value!r}"
        )
    if not value.isascii():
        raise ValueError(f"{name} must hold ASCII symbols, got {value!r}")
    return value


def _threads(n_jobs):
    """n_jobs as scikit-learn reads it: None for gepfit's default, -1 for
    every processor, -2 for all but one, and so on."""
    if n_jobs is None:
        return _gepfit.default_threads()
    if isinstance(n_jobs, bool) or not isinstance(n_jobs, numbers.Integral) or n_jobs == 0:
        raise ValueError(f"n_jobs must be a nonzero integer or None, got {n_jobs!r}")
    n_jobs = int(n_jobs)
    if n_jobs > 4096:
        raise ValueError(f"n_jobs must be at most 4096, got {n_jobs}")
    if n_jobs > 0:
        return n_jobs
    return max(1, (os.cpu_count() or 1) + 1 + n_jobs)


def check_search(search):
    if search not in ("classic", "extended"):
        raise ValueError(f"search must be 'classic' or 'extended', got {search!r}")


def check_verbose(verbose):
    if isinstance(verbose, bool) or verbose not in (0, 1, 2):
        raise ValueError(f"verbose must be 0, 1 or 2, got {verbose!r}")


def fit_parameters(params, nrows, nvars):
    """The typed settings of a fit of `nrows` rows of `nvars` inputs; a
    ValueError naming the parameter for a value out of range."""
    limits = _gepfit.limits()
    search = params["search"]
    check_search(search)
    check_verbose(params["verbose"])
    if nvars > limits["inputs"]:
        raise ValueError(f"X has {nvars} features; gepfit takes at most {limits['inputs']}")
    if nrows > _INT32[1]:
        raise ValueError(f"X has {nrows} rows; gepfit takes at most {_INT32[1]}")
    extended = search == "extended"
    if not extended:
        for name in _EXTENDED_ONLY:
            if params[name] is not None:
                raise ValueError(
                    f"{name} belongs to search='extended'; leave it None for "
                    f"search='classic'"
                )
    p = _gepfit.FitParameters()
    p.extended = extended
    p.population = _whole(params, "population", 2, _INT32[1])
    p.generations = _whole(params, "generations", 1, _INT32[1])
    p.head_length = _whole(params, "head_length", *limits["head_length"])
    p.passes = _whole(params, "passes", 1, _INT32[1])
    p.target = _real(params, "target", 0.0, 1.0)
    p.seed = _whole(params, "random_state", *_INT32)
    p.functions1 = _symbols(params, "functions1", limits["function_symbols"])
    p.functions2 = _symbols(params, "functions2", limits["function_symbols"])
    for name in ("genes", "islands", "constants", "tune", "transforms"):
        setattr(p, name, _whole(params, name, *limits[name]))
    p.time = _real(params, "time", 0.0, limits["time"], low_open=True)
    p.threads = _threads(params["n_jobs"])
    p.nvars = nvars
    p.nrows = nrows
    return p
