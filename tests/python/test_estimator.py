"""The regressor as scikit-learn sees it: its own estimator checks, and
the tools that combine estimators."""

import numpy as np
import pytest
from sklearn.model_selection import GridSearchCV, cross_val_score
from sklearn.pipeline import make_pipeline
from sklearn.preprocessing import StandardScaler
from sklearn.utils.estimator_checks import parametrize_with_checks

import gepfit
from conftest import FAST


@parametrize_with_checks(
    [
        gepfit.Regressor(**FAST),
        gepfit.Regressor(search="classic", generations=20, population=30, n_jobs=1),
    ]
)
def test_scikit_learn_checks(estimator, check):
    check(estimator)


def test_in_a_pipeline(law):
    X, y = law
    pipe = make_pipeline(StandardScaler(), gepfit.Regressor(**FAST, random_state=3))
    assert pipe.fit(X, y).score(X, y) > 0.5


def test_cross_val_score(law):
    X, y = law
    scores = cross_val_score(gepfit.Regressor(**FAST), X, y, cv=3)
    assert scores.shape == (3,) and np.all(np.isfinite(scores))


def test_grid_search_sets_every_parameter(law):
    X, y = law
    grid = GridSearchCV(
        gepfit.Regressor(**FAST), {"genes": [1, 3], "head_length": [3, 5]}, cv=2
    )
    grid.fit(X, y)
    assert set(grid.best_params_) == {"genes", "head_length"}
    # Four models, each fitted on its own settings: one gene of head 3 cannot
    # hold what three genes of head 5 can.
    ranked = grid.cv_results_["mean_test_score"]
    assert len(set(np.round(ranked, 12))) > 1


def test_parameters_are_kept_as_given():
    params = dict(
        search="classic", population=7, generations=8, head_length=4,
        functions1="ACD", functions2="+*", target=0.5, random_state=3, n_jobs=2, passes=2,
    )
    assert gepfit.Regressor(**params).get_params() == {
        **gepfit.Regressor().get_params(), **params,
    }
