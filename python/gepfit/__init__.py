"""gepfit: symbolic regression by Gene Expression Programming.

`Regressor` is a scikit-learn estimator over gepfit's two searches; a fitted
model is saved as gepfit's key file (`save`, `load`), which the gepkey
program shows, applies and exports.

Importing the package turns GSL's error handler off for the process (the
constant tuning's solver meets singular steps and reads their status; the
default handler would abort the interpreter).
"""

from gepfit._regressor import Regressor, load

__all__ = ["Regressor", "load"]
